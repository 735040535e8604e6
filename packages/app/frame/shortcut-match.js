/** Which global shortcut a key press stands for. */
import { keyLabel } from '../platform/key-labels.js';

/**
 * The global shortcuts in the order a key press is tested: the id that commands bind to, the
 * display text in Apple glyphs, and the test on the lower-cased key and the Shift key.
 * ⌘J (`needsAi`) counts only in a build with the AI features.
 */
export const SHORTCUTS = Object.freeze([
  { id: 'palette', label: '⌘K', test: (key, shift) => key === 'k' || (key === 'p' && !shift) },
  { id: 'newNote', label: '⌘N', test: (key, shift) => key === 'n' && !shift },
  { id: 'viewMode', label: '⌘E', test: (key) => key === 'e' },
  { id: 'vexlo', label: '⇧⌘J', test: (key, shift) => key === 'j' && shift },
  { id: 'ai', label: '⌘J', needsAi: true, test: (key) => key === 'j' },
  { id: 'graph', label: '⇧⌘G', test: (key, shift) => key === 'g' && shift },
  { id: 'newTab', label: '⌘T', test: (key) => key === 't' },
  { id: 'sidebar', label: '⌘\\', test: (key) => key === '\\' },
]);

/** Display texts of the global shortcuts in Apple glyphs, by shortcut id. */
export const SHORTCUT_LABELS = Object.freeze(Object.fromEntries(SHORTCUTS.map(({ id, label }) => [id, label])));

/** The display text of a shortcut on this platform: "⇧⌘G" on Apple systems, "Ctrl+Maj+G" elsewhere. */
export function shortcutLabel(id) {
  return keyLabel(SHORTCUT_LABELS[id]);
}

// A letter of the Latin alphabet: what Ctrl+Alt gives on a key when no AltGr layer answers it.
const PLAIN_LETTER = /^[a-z]$/i;

/**
 * AltGr types characters: browsers report it as the AltGraph modifier. Keyboards where it is
 * Ctrl+Alt (Windows layouts) may report only those two keys; such a press that produced a
 * character other than a plain letter (German AltGr+ß gives "\\") is taken as AltGr too, while
 * Ctrl+Alt with a letter stays the shortcut of that letter.
 */
function typedWithAltGr(event) {
  if (event.getModifierState?.('AltGraph')) return true;
  if (!(event.ctrlKey && event.altKey && !event.metaKey)) return false;
  const key = String(event.key ?? '');
  return [...key].length === 1 && !PLAIN_LETTER.test(key);
}

/**
 * The shortcut id of a keydown event, or null when the press is no shortcut (no Command or
 * Control key, a character typed with AltGr, any other key).
 */
export function matchShortcut(event, { aiEnabled = true } = {}) {
  if (!event.metaKey && !event.ctrlKey) return null;
  if (typedWithAltGr(event)) return null;
  const key = String(event.key ?? '').toLowerCase();
  const shift = Boolean(event.shiftKey);
  const found = SHORTCUTS.find((shortcut) => (aiEnabled || !shortcut.needsAi) && shortcut.test(key, shift));
  return found?.id ?? null;
}
