import { describe, expect, it } from 'vitest';
import { buildSidebarTree, shownSelectionKeys } from './tree-model.js';

const note = (id, fields = {}) => ({ id, title: id, folderId: null, pinned: false, favorite: false, archived: false, ...fields });
const folder = (id, parentId = null, name = id) => ({ id, name, parentId });
const ids = (list) => list.map((item) => item.id);

describe('buildSidebarTree', () => {
  it('lists a pinned favourite under the pinned notes only, and leaves archived notes out of both', () => {
    const tree = buildSidebarTree(
      [
        note('both', { pinned: true, favorite: true }),
        note('fav', { favorite: true }),
        note('pin', { pinned: true }),
        note('old', { pinned: true, favorite: true, archived: true }),
      ],
      [],
    );
    expect(ids(tree.pinned)).toEqual(['both', 'pin']);
    expect(ids(tree.favorites)).toEqual(['fav']);
    expect(ids(tree.archived)).toEqual(['old']);
  });

  it('counts the live notes directly in a folder plus its direct subfolders', () => {
    const tree = buildSidebarTree(
      [note('a1', { folderId: 'A' }), note('a2', { folderId: 'A' }), note('a3', { folderId: 'A', archived: true }), note('b1', { folderId: 'B' })],
      [folder('A'), folder('B', 'A'), folder('C')],
    );
    expect(tree.count('A')).toBe(3);
    expect(tree.count('B')).toBe(1);
    expect(tree.count('C')).toBe(0);
    expect(ids(tree.subfolders('A'))).toEqual(['B']);
    expect(ids(tree.notesIn('A'))).toEqual(['a1', 'a2']);
  });

  it('sorts notes by title with French collation and keeps the folders in the order given', () => {
    const tree = buildSidebarTree(
      ['zèbre', 'Été', 'abricot', 'été', 'Étagère'].map((title) => note(title, { title })),
      [folder('z', null, 'Zoo'), folder('a', null, 'Atelier')],
    );
    expect(ids(tree.notesIn(null))).toEqual(['abricot', 'Étagère', 'été', 'Été', 'zèbre']);
    expect(ids(tree.subfolders(null))).toEqual(['z', 'a']);
  });

  it('shows at the root what hangs from a missing folder or sits in a parent cycle, so nothing is hidden', () => {
    const tree = buildSidebarTree(
      [note('lost', { folderId: 'gone' }), note('inCycle', { folderId: 'X' })],
      [folder('A'), folder('orphan', 'gone'), folder('X', 'Y'), folder('Y', 'X'), folder('self', 'self')],
    );
    expect(ids(tree.subfolders(null))).toEqual(['A', 'orphan', 'X', 'self']);
    expect(ids(tree.subfolders('X'))).toEqual(['Y']);
    expect(ids(tree.subfolders('Y'))).toEqual([]);
    expect(ids(tree.subfolders('self'))).toEqual([]);
    expect(ids(tree.notesIn(null))).toEqual(['lost']);
    expect(ids(tree.notesIn('X'))).toEqual(['inCycle']);
  });

  it('knows whether any live note exists', () => {
    expect(buildSidebarTree([], []).hasLiveNotes).toBe(false);
    expect(buildSidebarTree([note('a', { archived: true })], []).hasLiveNotes).toBe(false);
    expect(buildSidebarTree([note('a')], []).hasLiveNotes).toBe(true);
  });
});

describe('shownSelectionKeys', () => {
  const tree = buildSidebarTree(
    [
      note('root-b', { title: 'b' }),
      note('root-a', { title: 'a' }),
      note('in-A', { folderId: 'A' }),
      note('in-B', { folderId: 'B' }),
      note('gone', { archived: true }),
    ],
    [folder('A'), folder('B', 'A'), folder('C')],
  );

  it.each([
    ['every folder closed', [], false, ['f:A', 'f:C', 'n:root-a', 'n:root-b']],
    ['A open', ['A'], false, ['f:A', 'f:B', 'n:in-A', 'f:C', 'n:root-a', 'n:root-b']],
    ['A and B open', ['A', 'B'], false, ['f:A', 'f:B', 'n:in-B', 'n:in-A', 'f:C', 'n:root-a', 'n:root-b']],
    ['B open inside closed A', ['B'], false, ['f:A', 'f:C', 'n:root-a', 'n:root-b']],
    ['the archive open', [], true, ['f:A', 'f:C', 'n:root-a', 'n:root-b', 'n:gone']],
  ])('lists the selectable rows in the order they are shown, with %s', (_, open, archiveOpen, expected) => {
    expect(shownSelectionKeys(tree, (id) => open.includes(id), archiveOpen)).toEqual(expected);
  });

  it('has no rows while a search shows instead of the tree', () => {
    expect(shownSelectionKeys(null, () => true, true)).toEqual([]);
  });
});
