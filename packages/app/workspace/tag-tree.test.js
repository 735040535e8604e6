import { beforeEach, describe, expect, it } from 'vitest';
import { setNoteContent } from './store.js';
import { buildTagTree } from './tag-tree.js';
import { addNote, clearWorkspace } from './test-fixture.js';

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
