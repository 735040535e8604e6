/**
 * A light pass over the notes map for functions that visit every note: fields are read from the
 * record only when asked for, and a full `Note` copy is made only for the notes kept.
 */
import * as Y from 'yjs';
import { notesMap } from '../document/doc.js';
import { readNote, readTime } from '../document/records.js';

class NoteEntry {
  constructor(id, record) {
    this.id = id;
    this.record = record;
  }

  get title() {
    const title = this.record.get('title');
    return typeof title === 'string' ? title : '';
  }

  get archived() {
    return this.record.get('archived') === true;
  }

  get updatedAt() {
    return readTime(this.record.get('updatedAt'));
  }

  /** The `Note` copy. */
  note() {
    return readNote(this.id, this.record);
  }
}

/** An entry { id, title, archived, updatedAt, note() } per note record, in map order. */
export function scanNotes() {
  const out = [];
  notesMap.forEach((record, id) => {
    if (record instanceof Y.Map) out.push(new NoteEntry(id, record));
  });
  return out;
}

/** The same entry for one note, or null when it does not exist. */
export function scanNote(id) {
  const record = notesMap.get(id);
  return record instanceof Y.Map ? new NoteEntry(id, record) : null;
}

/** The entries sorted by `updatedAt`, newest first; equal times keep their order. */
export function newestFirst(entries) {
  return entries
    .map((entry) => ({ entry, time: entry.updatedAt }))
    .sort((a, b) => b.time - a.time)
    .map(({ entry }) => entry);
}
