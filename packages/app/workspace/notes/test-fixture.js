/** A small workspace for the tests of functions that read every note. */
import { contentsMap, foldersMap, notesMap, transact } from '../document/doc.js';
import { createNote } from './notes.js';

/** Empties the notes, folders and texts of the shared document. */
export function clearWorkspace() {
  transact(() => {
    for (const map of [notesMap, foldersMap, contentsMap]) for (const key of [...map.keys()]) map.delete(key);
  });
}

/** Creates a note with the given title and text; `updatedAt` and `archived` are set as given. */
export function addNote(title, content = '', { updatedAt, archived } = {}) {
  const id = createNote({ title, content });
  const record = notesMap.get(id);
  transact(() => {
    if (updatedAt !== undefined) record.set('updatedAt', updatedAt);
    if (archived !== undefined) record.set('archived', archived);
  });
  return id;
}
