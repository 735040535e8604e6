import { describe, expect, it } from 'vitest';
import { matchShortcut } from './shortcut-match.js';

/** A keydown-like event; `altGraph` answers getModifierState('AltGraph'). */
function press(key, { ctrl = false, meta = false, shift = false, alt = false, altGraph = false } = {}) {
  return {
    key,
    ctrlKey: ctrl,
    metaKey: meta,
    shiftKey: shift,
    altKey: alt,
    getModifierState: (name) => name === 'AltGraph' && altGraph,
  };
}

describe('matchShortcut', () => {
  it.each([
    ['Ctrl+K', press('k', { ctrl: true }), 'palette'],
    ['⌘K', press('k', { meta: true }), 'palette'],
    ['Ctrl+Shift+K', press('K', { ctrl: true, shift: true }), 'palette'],
    ['Ctrl+P', press('p', { ctrl: true }), 'palette'],
    ['Ctrl+Shift+P', press('P', { ctrl: true, shift: true }), null],
    ['Ctrl+N', press('n', { ctrl: true }), 'newNote'],
    ['Ctrl+Shift+N', press('N', { ctrl: true, shift: true }), null],
    ['Ctrl+E', press('e', { ctrl: true }), 'viewMode'],
    ['Ctrl+Shift+E', press('E', { ctrl: true, shift: true }), 'viewMode'],
    ['Ctrl+Shift+J', press('J', { ctrl: true, shift: true }), 'vexlo'],
    ['Ctrl+J', press('j', { ctrl: true }), 'ai'],
    ['Ctrl+Shift+G', press('G', { ctrl: true, shift: true }), 'graph'],
    ['Ctrl+G', press('g', { ctrl: true }), null],
    ['Ctrl+T', press('t', { ctrl: true }), 'newTab'],
    ['Ctrl+Shift+T', press('T', { ctrl: true, shift: true }), 'newTab'],
    ['Ctrl+\\', press('\\', { ctrl: true }), 'sidebar'],
    ['⌘\\', press('\\', { meta: true }), 'sidebar'],
    ['Ctrl+B', press('b', { ctrl: true }), null],
    ['K alone', press('k'), null],
    ['Shift+K', press('K', { shift: true }), null],
    ['Alt+K', press('k', { alt: true }), null],
    // Alt is not looked at with ⌘ (macOS Option) nor with Ctrl when the press gives a letter.
    ['⌥⌘K', press('k', { meta: true, alt: true }), 'palette'],
    ['Ctrl+Alt+N', press('n', { ctrl: true, alt: true }), 'newNote'],
    ['Ctrl+Alt+K', press('k', { ctrl: true, alt: true }), 'palette'],
    ['Ctrl+Alt+Shift+G', press('G', { ctrl: true, alt: true, shift: true }), 'graph'],
  ])('%s', (_, event, expected) => {
    expect(matchShortcut(event)).toBe(expected);
  });

  it.each([
    // German layout on Windows: AltGr+ß types "\", reported as Ctrl+Alt.
    ['AltGr+ß as Ctrl+Alt gives "\\"', press('\\', { ctrl: true, alt: true })],
    ['AltGr+ß with the AltGraph state', press('\\', { ctrl: true, alt: true, altGraph: true })],
    // Linux reports AltGr as the AltGraph state; with Ctrl still held it is a character all the same.
    ['Ctrl held with AltGr on Linux', press('\\', { ctrl: true, altGraph: true })],
    ['AltGr+E gives "€"', press('€', { ctrl: true, alt: true })],
  ])('a character typed with AltGr is no shortcut: %s', (_, event) => {
    expect(matchShortcut(event)).toBeNull();
  });

  it('leaves ⌘J to the system when the AI features are not built in, keeping ⇧⌘J', () => {
    expect(matchShortcut(press('j', { ctrl: true }), { aiEnabled: false })).toBeNull();
    expect(matchShortcut(press('J', { ctrl: true, shift: true }), { aiEnabled: false })).toBe('vexlo');
  });

  it('copes with events without getModifierState or key', () => {
    expect(matchShortcut({ key: 'k', ctrlKey: true })).toBe('palette');
    expect(matchShortcut({ ctrlKey: true })).toBeNull();
  });
});
