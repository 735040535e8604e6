import { beforeEach, describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { notesMap, workspaceDoc } from '../document/doc.js';
import { createFolder, renameFolder } from '../notes/folders.js';
import { createNote, deleteNote, listNotes, updateNote } from '../notes/notes.js';
import { mirrorFileRecords } from './file-records.js';
import { liveNoteFiles } from './note-files.js';

// What the files must always be: those worked out afresh from the notes as they are now.
const shown = (files) => [...files].map(([key, { note, path }]) => [key, note.id, note.title, path]);
const fresh = () => shown(liveNoteFiles(listNotes()));

// Every live note owning the file at its own key, as after a pass: the files are then kept.
function settle() {
  for (const [key, { note }] of liveNoteFiles()) mirrorFileRecords.set(key, { h: '', m: 1, s: 1, n: note.id });
}

describe("the live notes' files, kept from call to call", () => {
  beforeEach(() => {
    for (const { id } of listNotes()) deleteNote(id);
    mirrorFileRecords.clear();
  });

  it('follow every change of the notes, the folders and the records', () => {
    const dossier = createFolder('Dossier');
    const a = createNote({ title: 'A', content: 'a', folderId: dossier });
    const b = createNote({ title: 'B', content: 'b' });
    const changes = [
      ['a note renamed', () => updateNote(a, { title: 'A bis' })],
      ['a note moved', () => updateNote(b, { folderId: dossier })],
      ['a note archived', () => updateNote(a, { archived: true })],
      ['a note taken out of the archive', () => updateNote(a, { archived: false })],
      ['a folder renamed', () => renameFolder(dossier, 'Classeur')],
      ['a twin note added', () => createNote({ title: 'B', content: 'jumelle', folderId: dossier })],
      ['a record given to another note', () => {
        const [key] = [...liveNoteFiles()].find(([, { note }]) => note.id === b);
        mirrorFileRecords.set(key, { h: '', m: 1, s: 1, n: 'autre' });
      }],
      ['the records dropped', () => mirrorFileRecords.clear()],
      ['a note deleted', () => deleteNote(b)],
      ['a note renamed by another device', () => {
        const remote = new Y.Doc();
        Y.applyUpdate(remote, Y.encodeStateAsUpdate(workspaceDoc));
        remote.getMap('notes').get(a).set('title', 'Distante');
        Y.applyUpdate(workspaceDoc, Y.encodeStateAsUpdate(remote, Y.encodeStateVector(workspaceDoc)));
      }],
    ];
    for (const [what, change] of changes) {
      settle();
      expect(shown(liveNoteFiles()), `before ${what}`).toEqual(fresh());
      change();
      expect(shown(liveNoteFiles()), `after ${what}`).toEqual(fresh());
    }
  });

  it('follow a change made earlier in the transaction that asks for them', () => {
    const a = createNote({ title: 'Avant', content: 'a' });
    settle();
    liveNoteFiles();
    workspaceDoc.transact(() => {
      notesMap.get(a).set('title', 'Après');
      expect(shown(liveNoteFiles())).toEqual(fresh());
    });
    expect(shown(liveNoteFiles())).toEqual(fresh());
  });
});
