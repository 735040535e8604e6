/** Which global shortcut a key press stands for. */

/** Display texts of the global shortcuts, as tooltips and palette rows show them. */
export const SHORTCUT_LABELS = Object.freeze({
  palette: '⌘K',
  newNote: '⌘N',
  viewMode: '⌘E',
  vexlo: '⇧⌘J',
  ai: '⌘J',
  graph: '⇧⌘G',
  newTab: '⌘T',
  sidebar: '⌘\\',
});

/**
 * AltGr types characters: browsers report it as the AltGraph modifier, and on keyboards where it
 * is Ctrl+Alt (Windows layouts) as both of those keys held without Meta.
 */
function typedWithAltGr(event) {
  if (event.getModifierState?.('AltGraph')) return true;
  return Boolean(event.ctrlKey && event.altKey && !event.metaKey);
}

/**
 * The shortcut of a keydown event: one of the keys of `SHORTCUT_LABELS`, or null when the press
 * is no shortcut (no Command or Control key, a character typed with AltGr, any other key).
 * Tested in a fixed order; ⌘J counts only while `aiEnabled`.
 */
export function matchShortcut(event, { aiEnabled = true } = {}) {
  if (!event.metaKey && !event.ctrlKey) return null;
  if (typedWithAltGr(event)) return null;
  const key = String(event.key ?? '').toLowerCase();
  const shift = Boolean(event.shiftKey);
  if (key === 'k' || (key === 'p' && !shift)) return 'palette';
  if (key === 'n' && !shift) return 'newNote';
  if (key === 'e') return 'viewMode';
  if (key === 'j' && shift) return 'vexlo';
  if (key === 'j' && aiEnabled) return 'ai';
  if (key === 'g' && shift) return 'graph';
  if (key === 't') return 'newTab';
  if (key === '\\') return 'sidebar';
  return null;
}
