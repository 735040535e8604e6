// Appearance preferences: stored in local storage, written onto the root element, broadcast to subscribers.
import { storedObject } from '../platform/stored-object.js';

export const PREFS_KEY = 'orvanne.prefs';

export const DEFAULT_PREFS = Object.freeze({
  theme: 'system',
  fontSize: 16,
  fontFamily: 'sans',
  editorWidth: 72,
  density: 'comfortable',
  showMdExtension: true,
});

export const EDITOR_FONT_STACKS = Object.freeze({
  sans: "'Neue Haas Grotesk Text Pro', 'neue-haas-grotesk-text', 'Helvetica Neue', Helvetica, Arial, sans-serif",
  serif: "'Iowan Old Style', 'Charter', Georgia, 'Times New Roman', serif",
  mono: "'JetBrains Mono', 'SF Mono', 'Cascadia Code', Menlo, Consolas, monospace",
});

export const THEMES = Object.freeze(['light', 'dark', 'system']);
export const DENSITIES = Object.freeze(['comfortable', 'compact']);
export const FONT_SIZE_RANGE = Object.freeze({ min: 13, max: 22 });
export const EDITOR_WIDTH_RANGE = Object.freeze({ min: 50, max: 120 });

const isNumberIn = (value, { min, max }) =>
  typeof value === 'number' && Number.isFinite(value) && value >= min && value <= max;

const FIELD_CHECKS = {
  theme: (value) => THEMES.includes(value),
  fontSize: (value) => isNumberIn(value, FONT_SIZE_RANGE),
  fontFamily: (value) => Object.prototype.hasOwnProperty.call(EDITOR_FONT_STACKS, value),
  editorWidth: (value) => isNumberIn(value, EDITOR_WIDTH_RANGE),
  density: (value) => DENSITIES.includes(value),
  showMdExtension: (value) => typeof value === 'boolean',
};

/**
 * Overlays a value on the defaults: a known field with a wrong value keeps its default, and fields
 * this version does not know are kept as they are, so that another version finds them again.
 */
export function sanitizePrefs(value) {
  const source = value && typeof value === 'object' && !Array.isArray(value) ? value : {};
  // Spreading defines own data fields, so a stored "__proto__" stays plain data.
  const prefs = { ...DEFAULT_PREFS, ...source };
  for (const [field, isValid] of Object.entries(FIELD_CHECKS)) {
    if (!Object.prototype.hasOwnProperty.call(source, field) || !isValid(source[field])) {
      prefs[field] = DEFAULT_PREFS[field];
    }
  }
  return prefs;
}

const prefsStore = storedObject(PREFS_KEY, DEFAULT_PREFS, sanitizePrefs);

/** Reads the stored preferences over the defaults; unreadable storage or wrong values give the defaults. */
export function loadPrefs() {
  return prefsStore.load();
}

const darkSchemeQuery =
  typeof window !== 'undefined' && typeof window.matchMedia === 'function'
    ? window.matchMedia('(prefers-color-scheme: dark)')
    : null;

/** The preferences in force. */
export function getPrefs() {
  return prefsStore.get();
}

/** The theme actually shown: "system" follows the dark colour-scheme query. */
export function effectiveTheme(prefs = getPrefs()) {
  const { theme } = sanitizePrefs(prefs);
  if (theme === 'light' || theme === 'dark') return theme;
  return darkSchemeQuery?.matches ? 'dark' : 'light';
}

/** Writes the theme, density and editor variables of the preferences onto the root element. */
export function applyPrefs(prefs = getPrefs()) {
  if (typeof document === 'undefined') return;
  const safe = sanitizePrefs(prefs);
  const root = document.documentElement;
  root.setAttribute('data-theme', effectiveTheme(safe));
  root.setAttribute('data-density', safe.density);
  root.style.setProperty('--editor-font-size', `${safe.fontSize}px`);
  root.style.setProperty('--editor-width', `${safe.editorWidth}ch`);
  root.style.setProperty('--editor-font-family', EDITOR_FONT_STACKS[safe.fontFamily]);
}

/** Changes some preferences: stores the whole result, applies it and tells the subscribers. */
export function setPrefs(partial) {
  // A full or blocked storage keeps the change for this page only.
  prefsStore.set(partial);
}

/** Calls the listener after every change of the preferences; returns the unsubscribe function. */
export function subscribePrefs(listener) {
  return prefsStore.subscribe(listener);
}

/** The preferences in force, re-rendering the component after every change. */
export function usePrefs() {
  return prefsStore.useValue();
}

// Subscribed first, so that the root element shows a change before any subscriber hears of it.
prefsStore.subscribe(applyPrefs);
darkSchemeQuery?.addEventListener?.('change', () => {
  if (getPrefs().theme === 'system') applyPrefs(getPrefs());
});
applyPrefs(getPrefs());
