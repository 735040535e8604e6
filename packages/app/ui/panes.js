// Widths of the two resizable panes, kept as CSS custom properties on the root element.
import { readText, writeText } from '../platform/local-store.js';

export const PANE_SIZES = Object.freeze({
  sidebar: Object.freeze({ cssVar: '--sidebar-width', storageKey: 'orvanne.sidebarWidth', min: 280, max: 560 }),
  panel: Object.freeze({ cssVar: '--panel-width', storageKey: 'orvanne.panelWidth', min: 288, max: 560 }),
});

function paneSize(kind) {
  return Object.prototype.hasOwnProperty.call(PANE_SIZES, kind) ? PANE_SIZES[kind] : null;
}

/** Bounds a width to the pane's minimum and maximum as whole pixels; a non-number gives the minimum. */
export function clampPaneWidth(kind, width) {
  const size = paneSize(kind);
  if (!size) throw new Error(`Panneau inconnu : ${kind}`);
  if (typeof width !== 'number' || !Number.isFinite(width)) return size.min;
  return Math.round(Math.min(size.max, Math.max(size.min, width)));
}

/** Writes a pane's width onto the root element (always within the pane's bounds). */
export function setPaneWidth(kind, width) {
  const size = paneSize(kind);
  if (!size || typeof document === 'undefined') return;
  document.documentElement.style.setProperty(size.cssVar, `${clampPaneWidth(kind, width)}px`);
}

/** The width stored for a pane, or null when nothing usable is stored. */
export function readStoredPaneWidth(kind) {
  const size = paneSize(kind);
  if (!size) return null;
  const raw = readText(size.storageKey);
  if (raw == null || raw.trim() === '') return null;
  const width = Number(raw);
  return Number.isFinite(width) && width !== 0 ? width : null;
}

/** Stores a pane's width, or forgets it when given null; storage failures are ignored. */
export function storePaneWidth(kind, width) {
  const size = paneSize(kind);
  if (!size) return;
  // A refused storage keeps the width in force for this page only.
  writeText(size.storageKey, width == null ? null : String(clampPaneWidth(kind, width)));
}

/** Applies the stored widths of the sidebar and the panel; run once before the first render. */
export function applyStoredPaneWidths() {
  for (const kind of Object.keys(PANE_SIZES)) {
    const width = readStoredPaneWidth(kind);
    if (width != null) setPaneWidth(kind, width);
  }
}

/** The width a pane shows now: its root custom property, or its minimum when that is not a number. */
export function currentPaneWidth(kind) {
  const size = paneSize(kind);
  if (!size || typeof document === 'undefined') return size?.min ?? 0;
  const value = parseFloat(getComputedStyle(document.documentElement).getPropertyValue(size.cssVar));
  return Number.isFinite(value) ? value : size.min;
}
