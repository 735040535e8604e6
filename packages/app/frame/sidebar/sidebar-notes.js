/**
 * Every note as `listNotes` gives it, with the copies of records that did not change since the last
 * call kept: the sidebar's tree is built again after each change of one note, and copying every
 * record each time would cost far more than the change.
 */
import { notesMap } from '../../workspace/document/doc.js';
import { observeNoteChanges } from '../../workspace/changes/note-changes.js';
import { readNote } from '../../workspace/document/records.js';

const copies = new Map();
let watching = false;

/** The notes, archived ones included, in map order; the same objects for unchanged records. */
export function sidebarNotes() {
  if (!watching) {
    watching = true;
    observeNoteChanges({ onRecord: (id) => copies.delete(id) });
  }
  const out = [];
  notesMap.forEach((value, id) => {
    let note = copies.get(id);
    if (note === undefined) {
      note = readNote(id, value);
      copies.set(id, note);
    }
    if (note) out.push(note);
  });
  if (copies.size > out.length * 2) {
    // Copies of deleted notes are dropped once they outnumber the notes.
    for (const id of copies.keys()) if (!notesMap.has(id)) copies.delete(id);
  }
  return out;
}
