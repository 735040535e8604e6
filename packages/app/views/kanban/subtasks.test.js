import { describe, expect, it } from 'vitest';
import { appendChecklistItem, checklistItems, checklistProgress, toggleChecklistItem } from './subtasks.js';

describe('sub-task lines', () => {
  it.each([
    ['a star marker and "[X]"', '* [X] Relire', { text: 'Relire', done: true }],
    ['a numbered marker with ")"', '1) [ ] Écrire', { text: 'Écrire', done: false }],
    ['an indented dash with nothing after the mark', '   - [x]', { text: '', done: true }],
    ['a plus marker and several blanks', '+   [ ]   Envoyer  ', { text: 'Envoyer', done: false }],
  ])('reads %s', (_, line, item) => {
    expect(checklistItems(line)).toEqual([{ index: 0, ...item }]);
  });

  it.each([
    ['a dash directly followed by the mark', '-[ ] collé'],
    ['empty brackets', '- [] vide'],
    ['a mark without a list marker', '[ ] seul'],
    ['another letter in the mark', '- [o] autre'],
  ])('does not read %s', (_, line) => {
    expect(checklistItems(line)).toEqual([]);
  });

  it('counts the sub-tasks of a description with CRLF line ends', () => {
    const text = 'Plan\r\n- [x] Un\r\n- [ ] Deux\r\n';
    expect(checklistProgress(text)).toEqual({ done: 1, total: 2 });
    expect(checklistItems(text).map((item) => item.text)).toEqual(['Un', 'Deux']);
    expect(toggleChecklistItem(text, 1)).toBe('Plan\r\n- [x] Un\r\n- [x] Deux\r\n');
  });

  it('counts nothing in a text that is not one', () => {
    expect(checklistProgress(undefined)).toEqual({ done: 0, total: 0 });
    expect(checklistItems(42)).toEqual([]);
  });
});

describe('toggling and adding sub-tasks', () => {
  const text = '- [ ] Un\n  2. [X] Deux  \nfin';

  it('flips only the item at the index, keeping its prefix and rest', () => {
    expect(toggleChecklistItem(text, 1)).toBe('- [ ] Un\n  2. [ ] Deux  \nfin');
    expect(toggleChecklistItem(text, 0)).toBe('- [x] Un\n  2. [X] Deux  \nfin');
  });

  it.each([5, -1, 0.5, '1'])('changes nothing for the index %s', (index) => {
    expect(toggleChecklistItem(text, index)).toBe(text);
  });

  it.each([
    ['an empty description', '', 'a', '- [ ] a\n'],
    ['a description without a final line feed', 'x', 'a', 'x\n- [ ] a\n'],
    ['a description with a final line feed', 'x\n', 'a', 'x\n- [ ] a\n'],
    ['an item with blanks around it', '', '  Relire  ', '- [ ] Relire\n'],
    ['a blank item', 'x', '   ', 'x'],
  ])('appends to %s', (_, description, item, expected) => {
    expect(appendChecklistItem(description, item)).toBe(expected);
  });
});
