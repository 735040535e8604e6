// Where the floating assistant button sits: pixels from the right and bottom edges of its
// offset parent, kept inside it, stored under "orvanne.aiBubble".
import { readJson, writeJson, writeText } from '../../platform/local-store.js';

export const BUBBLE_POSITION_KEY = 'orvanne.aiBubble';
export const DEFAULT_BUBBLE_POSITION = Object.freeze({ right: 22, bottom: 22 });
export const BUBBLE_SIZE = 46;
export const BUBBLE_DRAG_THRESHOLD = 4;
/** The least distance kept from the parent's edges. */
export const BUBBLE_EDGE_GAP = 8;

/** The stored position when both coordinates are finite numbers, else the default. */
export function loadBubblePosition() {
  const stored = readJson(BUBBLE_POSITION_KEY);
  if (stored && Number.isFinite(stored.right) && Number.isFinite(stored.bottom)) return { right: stored.right, bottom: stored.bottom };
  return DEFAULT_BUBBLE_POSITION;
}

/** Stores the position; a storage that refuses is ignored. */
export function storeBubblePosition(position) {
  writeJson(BUBBLE_POSITION_KEY, { right: position.right, bottom: position.bottom });
}

/** Forgets the stored position. */
export function forgetBubblePosition() {
  writeText(BUBBLE_POSITION_KEY, null);
}

/** The position kept inside `parent` (the button's offset parent); unchanged without one. */
export function clampBubblePosition(position, parent) {
  if (!parent) return position;
  const clamp = (value, inner) => Math.min(Math.max(BUBBLE_EDGE_GAP, inner - BUBBLE_SIZE - BUBBLE_EDGE_GAP), Math.max(BUBBLE_EDGE_GAP, value));
  return { right: clamp(position.right, parent.clientWidth), bottom: clamp(position.bottom, parent.clientHeight) };
}
