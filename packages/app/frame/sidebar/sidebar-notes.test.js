import { beforeEach, expect, it } from 'vitest';
import * as Y from 'yjs';
import { deleteNote, listNotes, notesMap, touchNote, transact, updateNote } from '../../workspace/notes/store.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { sidebarNotes } from './sidebar-notes.js';

beforeEach(() => clearWorkspace());

it('gives what listNotes gives after every kind of change, keeping the copies of unchanged notes', () => {
  const a = addNote('A');
  const b = addNote('B');
  const c = addNote('C');
  const first = sidebarNotes();
  expect(first).toEqual(listNotes());

  const changes = [
    () => updateNote(a, { title: 'A2', pinned: true }),
    () => touchNote(b),
    () => updateNote(c, { icon: 'lucide:star' }),
    () => updateNote(c, { icon: undefined }),
    () => deleteNote(b),
    () => addNote('D'),
    () => transact(() => notesMap.set(a, new Y.Map([['title', 'remplacée']]))),
    () => notesMap.set('pas-une-note', 'texte'),
  ];
  let previous = first;
  for (const change of changes) {
    change();
    const now = sidebarNotes();
    expect(now).toEqual(listNotes());
    // A note that did not change is the same object as before.
    for (const note of now) {
      const before = previous.find((n) => n.id === note.id);
      if (before && JSON.stringify(before) === JSON.stringify(note)) expect(note).toBe(before);
    }
    previous = now;
  }
});
