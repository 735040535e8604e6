import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import {
  collectFolderSubtree,
  contentsMap,
  createFolder,
  createNote,
  deleteFolder,
  deleteSelection,
  exportNoteMarkdown,
  findNoteByTitle,
  folderPath,
  foldersMap,
  getNote,
  getNoteContent,
  importMarkdownFiles,
  listFolders,
  listNotes,
  moveNotes,
  notesMap,
  resolveNoteByTitle,
  setNoteContent,
  updateNote,
  workspaceDoc,
} from './store.js';

function clearWorkspace() {
  workspaceDoc.transact(() => {
    for (const map of [notesMap, foldersMap, contentsMap]) for (const k of [...map.keys()]) map.delete(k);
  });
}

beforeEach(() => {
  clearWorkspace();
  vi.useFakeTimers({ now: 1_000 });
});
afterEach(() => vi.useRealTimers());

describe('notes', () => {
  it('creates a default note at the root with an empty text and both times from the clock', () => {
    const id = createNote();
    expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(getNote(id)).toEqual({
      id, title: 'Nouvelle note', folderId: null, pinned: false, favorite: false, archived: false,
      createdAt: 1_000, updatedAt: 1_000,
    });
    expect(getNoteContent(id)).toBe('');
    expect(getNote(createNote({ title: '' })).title).toBe('');
  });

  it('removes a field patched with undefined and bumps even for an empty patch', () => {
    const id = createNote();
    updateNote(id, { icon: '🙂' });
    expect(getNote(id).icon).toBe('🙂');
    updateNote(id, { icon: undefined });
    expect('icon' in getNote(id)).toBe(false);
    vi.setSystemTime(5_000);
    updateNote(id, {});
    expect(getNote(id).updatedAt).toBe(5_000);
  });

  it('finds titles trimmed and case-blind, archived included, first in map order', () => {
    const first = createNote({ title: 'Projet' });
    createNote({ title: 'PROJET' });
    updateNote(first, { archived: true });
    expect(findNoteByTitle('  projet ').id).toBe(first);
    const created = resolveNoteByTitle('  Idée ');
    expect(getNote(created)).toMatchObject({ title: 'Idée', folderId: null });
    expect(resolveNoteByTitle('idée')).toBe(created);
  });

  it('exports a note under a file-safe name', () => {
    expect(exportNoteMarkdown(createNote({ title: 'a/b: c?', content: 'x' }))).toEqual({ filename: 'a-b- c-.md', content: 'x' });
    expect(exportNoteMarkdown(createNote({ title: '   ' })).filename).toBe('note.md');
    expect(exportNoteMarkdown('missing')).toBeNull();
  });
});

describe('setNoteContent', () => {
  it('keeps a concurrent edit made elsewhere in the text', () => {
    const id = createNote({ content: 'Début\nmilieu\nfin' });
    const remote = new Y.Doc();
    Y.applyUpdate(remote, Y.encodeStateAsUpdate(workspaceDoc));
    remote.getMap('contents').get(id).insert(0, '# ');
    setNoteContent(id, 'Début\nmilieu modifié\nfin');
    Y.applyUpdate(workspaceDoc, Y.encodeStateAsUpdate(remote));
    expect(getNoteContent(id)).toBe('# Début\nmilieu modifié\nfin');
  });

  it('never splits a character made of two code units', () => {
    const id = createNote({ content: 'a😀b' });
    setNoteContent(id, 'a😁b');
    const copy = new Y.Doc();
    Y.applyUpdate(copy, Y.encodeStateAsUpdate(workspaceDoc));
    expect(copy.getMap('contents').get(id).toString()).toBe('a😁b');
  });

  it('does nothing, not even a bump, for a note without a text', () => {
    const id = createNote();
    contentsMap.delete(id);
    vi.setSystemTime(9_000);
    setNoteContent(id, 'x');
    expect(getNote(id).updatedAt).toBe(1_000);
  });
});

describe('import', () => {
  it('makes titles from file names in one document update', () => {
    const updates = [];
    const onUpdate = (u) => updates.push(u);
    workspaceDoc.on('update', onUpdate);
    const names = ['Plan.MD', 'Plan.markdown', 'Plan.md.md', ' .md', '.md'];
    const n = importMarkdownFiles(names.map((name) => ({ name, content: `# ${name}` })));
    workspaceDoc.off('update', onUpdate);
    expect(n).toBe(5);
    expect(updates).toHaveLength(1);
    expect(listNotes().map((x) => x.title)).toEqual(['Plan', 'Plan.markdown', 'Plan.md', 'Note importée', 'Note importée']);
  });
});

describe('folders', () => {
  it('lifts children of a deleted folder into its parent without bumping notes', () => {
    const a = createFolder('A');
    const b = createFolder('B', a);
    const c = createFolder('C', b);
    const note = createNote({ folderId: b });
    vi.setSystemTime(7_000);
    deleteFolder(b);
    expect(foldersMap.has(b)).toBe(false);
    expect(listFolders().find((f) => f.id === c).parentId).toBe(a);
    expect(getNote(note)).toMatchObject({ folderId: a, updatedAt: 1_000 });
    moveNotes([note, 'missing'], null);
    expect(getNote(note)).toMatchObject({ folderId: null, updatedAt: 7_000 });
  });

  it('sorts folder names with French collation', () => {
    for (const name of ['zèbre', 'Été', 'école']) createFolder(name);
    expect(listFolders().map((f) => f.name)).toEqual(['école', 'Été', 'zèbre']);
  });

  it('walks paths and subtrees safely through cycles and missing parents', () => {
    const a = createFolder('A');
    const b = createFolder('B', a);
    foldersMap.get(a).set('parentId', b);
    expect(folderPath(b)).toEqual(['A', 'B']);
    expect(collectFolderSubtree(a).folderIds).toEqual([a, b]);
    const orphan = createFolder('Orphelin', 'deleted-elsewhere');
    expect(folderPath(orphan)).toEqual(['Orphelin']);
    expect(folderPath(null)).toEqual([]);
  });

  it('deletes a selection and counts every selected note id', () => {
    const f = createFolder('F');
    const inner = createNote({ folderId: f });
    const loose = createNote();
    expect(deleteSelection({ folderIds: [f, 'nope'], noteIds: [loose, 'gone'] })).toEqual({ folders: 1, notes: 3 });
    expect(getNote(inner)).toBeNull();
    expect(contentsMap.has(inner)).toBe(false);
  });
});

describe('records from other devices', () => {
  it('readers skip or repair wrongly typed records instead of crashing', () => {
    workspaceDoc.transact(() => {
      notesMap.set('plain', 'not a map');
      const odd = new Y.Map();
      odd.set('title', 42);
      odd.set('pinned', 'yes');
      notesMap.set('odd', odd);
      foldersMap.set('f', 7);
      contentsMap.set('odd', 'not a text');
    });
    expect(listNotes()).toEqual([
      { id: 'odd', title: '', folderId: null, pinned: false, favorite: false, archived: false, createdAt: 0, updatedAt: 0 },
    ]);
    expect(getNoteContent('odd')).toBe('');
    expect(listFolders()).toEqual([]);
    expect(folderPath('f')).toEqual([]);
  });
});
