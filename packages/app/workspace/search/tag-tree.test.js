import { beforeEach, describe, expect, it } from 'vitest';
import { deleteNote, getNoteText, setNoteContent, transact, updateNote } from '../notes/store.js';
import { TAG_TREE_SYNC_LIMIT, buildTagTree, tagTreeIndex } from './tag-tree.js';
import { addNote, clearWorkspace } from '../notes/test-fixture.js';

// The tree as nested plain objects: { "name (full) count": children }.
function flatten(node) {
  return Object.fromEntries([...node.children.values()].map((c) => [`${c.name} (${c.full}) ${c.count}`, flatten(c)]));
}

beforeEach(() => clearWorkspace());

describe('buildTagTree', () => {
  it('counts every tag at each level of its path, children in first-seen order', () => {
    addNote('a', '#projet/a #projet/b #idée');
    addNote('b', '#zèbre #projet/a/x');
    expect(flatten(buildTagTree())).toEqual({
      'projet (projet) 3': { 'a (projet/a) 2': { 'x (projet/a/x) 1': {} }, 'b (projet/b) 1': {} },
      'idée (idée) 1': {},
      'zèbre (zèbre) 1': {},
    });
    expect(Object.keys(flatten(buildTagTree()))).toEqual(['projet (projet) 3', 'idée (idée) 1', 'zèbre (zèbre) 1']);
  });

  it('keeps letter case apart and leaves archived notes and code out', () => {
    addNote('a', '#Projet `#code`');
    addNote('b', '#projet');
    addNote('c', '#archive', { archived: true });
    const root = buildTagTree();
    expect(root).toMatchObject({ name: '', full: '', count: 0 });
    expect(flatten(root)).toEqual({ 'Projet (Projet) 1': {}, 'projet (projet) 1': {} });
  });

  it('keeps tags that look like numbers in first-seen order', () => {
    addNote('a', '#2024/q1 #a');
    expect([...buildTagTree().children.keys()]).toEqual(['2024', 'a']);
  });

  it('follows edits of a text', () => {
    const id = addNote('a', '#avant');
    expect([...buildTagTree().children.keys()]).toEqual(['avant']);
    setNoteContent(id, '#après');
    expect([...buildTagTree().children.keys()]).toEqual(['après']);
  });
});

describe('the incremental tag tree', () => {
  // Every node as "full count", children sorted: what the sidebar shows does not depend on their order.
  const shape = (node) => [...node.children.values()].map((c) => [`${c.full} ${c.count}`, shape(c)]).sort((a, b) => (a[0] < b[0] ? -1 : 1));
  const TAGS = ['#projet', '#projet/a', '#projet/a/x', '#Projet', '#idée', '#zèbre/b', '`#code`', '#2024'];

  // A fixed pseudo-random sequence, so that every run plays the same edits.
  let seed = 7;
  const random = () => {
    seed = (seed * 1103515245 + 12345) & 0x7fffffff;
    return seed / 0x7fffffff;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const someTags = () => Array.from({ length: Math.floor(random() * 4) }, () => pick(TAGS)).join(' ');

  it('counts as a full build after any mix of new notes, edits, archiving and deletions', () => {
    const ids = [];
    for (let step = 0; step < 300; step += 1) {
      const action = ids.length === 0 ? 0 : Math.floor(random() * 5);
      if (action === 0) ids.push(addNote(`n${step}`, someTags()));
      else if (action === 1) setNoteContent(pick(ids), `texte ${someTags()}`);
      else if (action === 2) updateNote(pick(ids), { archived: random() < 0.5 });
      else if (action === 3) getNoteText(pick(ids))?.insert(0, 'sans tag ');
      else {
        const id = ids.splice(Math.floor(random() * ids.length), 1)[0];
        deleteNote(id);
      }
      if (step % 7 === 0) expect(shape(tagTreeIndex().current().root)).toEqual(shape(buildTagTree()));
    }
    expect(shape(tagTreeIndex().current().root)).toEqual(shape(buildTagTree()));
  });

  it('changes its version only when a count changes', () => {
    const id = addNote('a', '#projet du texte');
    const { version } = tagTreeIndex().current();
    getNoteText(id).insert(0, 'encore ');
    expect(tagTreeIndex().current().version).toBe(version);
    getNoteText(id).insert(0, '#idée ');
    expect(tagTreeIndex().current().version).toBe(version + 1);
  });

  it('counts many changed notes in slices, then tells its subscribers', async () => {
    tagTreeIndex().current();
    transact(() => {
      for (let i = 0; i <= TAG_TREE_SYNC_LIMIT; i += 1) addNote(`n${i}`, '#lot');
    });
    expect(tagTreeIndex().current().root.children.has('lot')).toBe(false);
    await new Promise((resolve) => {
      const stop = tagTreeIndex().subscribe(() => {
        stop();
        resolve();
      });
    });
    expect(tagTreeIndex().current().root.children.get('lot').count).toBe(TAG_TREE_SYNC_LIMIT + 1);
  });
});
