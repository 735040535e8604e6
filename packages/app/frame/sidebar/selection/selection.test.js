import { describe, expect, it } from 'vitest';
import { clickSelection, folderSelKey, noteSelKey, pruneSelection, selectionRange, splitSelection } from './selection.js';

const ROWS = ['n:1', 'f:2', 'n:3', 'n:4', 'n:5', 'n:6'];
const EMPTY = { selection: new Set(), anchor: null };

function clicks(sequence, rows = ROWS) {
  let state = EMPTY;
  let ran = [];
  for (const [key, mods] of sequence) {
    const next = clickSelection(state, key, mods, rows);
    ran.push(next.runAction);
    state = { selection: next.selection, anchor: next.anchor };
  }
  return { selection: [...state.selection].sort(), anchor: state.anchor, ran };
}

describe('clickSelection', () => {
  it.each([
    ['a plain click selects nothing, anchors and runs the action', [['n:3', {}]], [], 'n:3', [true]],
    ['shift after a plain click selects the range', [['n:1', {}], ['n:3', { shift: true }]], ['f:2', 'n:1', 'n:3'], 'n:1', [true, false]],
    [
      'ctrl-shift adds the range from the unchanged anchor',
      [['n:1', {}], ['n:3', { shift: true }], ['n:5', { shift: true, toggle: true }]],
      ['f:2', 'n:1', 'n:3', 'n:4', 'n:5'],
      'n:1',
      [true, false, false],
    ],
    ['shift backwards replaces the range', [['n:5', {}], ['n:6', { shift: true }], ['n:3', { shift: true }]], ['n:3', 'n:4', 'n:5'], 'n:5', [true, false, false]],
    ['shift with no anchor selects the row and anchors it', [['n:4', { shift: true }]], ['n:4'], 'n:4', [false]],
    ['ctrl toggles a row and moves the anchor', [['n:1', { toggle: true }], ['n:4', { toggle: true }], ['n:1', { toggle: true }]], ['n:4'], 'n:1', [false, false, false]],
    ['a plain click clears the selection', [['n:1', { toggle: true }], ['n:4', {}]], [], 'n:4', [false, true]],
  ])('%s', (_, sequence, selection, anchor, ran) => {
    expect(clicks(sequence)).toEqual({ selection, anchor, ran });
  });

  it('adds only the clicked row when the anchor is hidden in a collapsed folder', () => {
    const state = { selection: new Set(['n:hidden', 'n:1']), anchor: 'n:hidden' };
    expect([...clickSelection(state, 'n:4', { shift: true }, ROWS).selection]).toEqual(['n:4']);
    expect([...clickSelection(state, 'n:4', { shift: true, toggle: true }, ROWS).selection].sort()).toEqual(['n:1', 'n:4', 'n:hidden']);
    expect(clickSelection(state, 'n:4', { shift: true }, ROWS).anchor).toBe('n:hidden');
  });
});

describe('selection keys', () => {
  it('builds and splits note and folder keys', () => {
    expect([noteSelKey('a'), folderSelKey('b')]).toEqual(['n:a', 'f:b']);
    expect(splitSelection(new Set(['n:a', 'f:b', 'n:c:d']))).toEqual({ folderIds: ['b'], noteIds: ['a', 'c:d'] });
  });

  it('ranges in document order either way, and none when a key is not shown', () => {
    expect(selectionRange(ROWS, 'n:4', 'f:2')).toEqual(['f:2', 'n:3', 'n:4']);
    expect(selectionRange(ROWS, 'n:4', 'n:4')).toEqual(['n:4']);
    expect(selectionRange(ROWS, 'n:9', 'n:4')).toBeNull();
  });

  it('drops the keys of vanished rows and keeps the same set when none vanished', () => {
    const keys = new Set(['n:a', 'f:b', 'n:c']);
    expect([...pruneSelection(keys, (id) => id !== 'c', () => true)]).toEqual(['f:b', 'n:a']);
    expect(pruneSelection(keys, () => true, () => true)).toBe(keys);
  });
});
