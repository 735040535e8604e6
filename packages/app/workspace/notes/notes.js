/** Store operations on notes and their texts. */
import * as Y from 'yjs';
import { contentsMap, notesMap, transact } from '../document/doc.js';
import { newId } from '../document/ids.js';
import { readNote } from '../document/records.js';
import { pairSafeEnd } from '../document/text-boundary.js';
import { smallestEdit } from '../document/text-edit.js';

export const DEFAULT_NOTE_TITLE = 'Nouvelle note';

/** Creates a note with its text; returns its id. */
export function createNote({ title, content, folderId } = {}) {
  const id = newId();
  transact(() => {
    const now = Date.now();
    const note = new Y.Map();
    note.set('id', id);
    note.set('title', typeof title === 'string' ? title : DEFAULT_NOTE_TITLE);
    note.set('folderId', folderId ?? null);
    note.set('pinned', false);
    note.set('favorite', false);
    note.set('archived', false);
    note.set('createdAt', now);
    note.set('updatedAt', now);
    notesMap.set(id, note);
    const text = new Y.Text();
    if (typeof content === 'string' && content !== '') text.insert(0, content);
    contentsMap.set(id, text);
  });
  return id;
}

/** Removes a note and its text. */
export function deleteNote(id) {
  transact(() => {
    notesMap.delete(id);
    contentsMap.delete(id);
  });
}

/** Sets the patch's fields (undefined removes one) and bumps `updatedAt`. */
export function updateNote(id, patch = {}) {
  const note = notesMap.get(id);
  if (!(note instanceof Y.Map)) return;
  transact(() => {
    for (const [key, value] of Object.entries(patch)) {
      if (value === undefined) note.delete(key);
      else note.set(key, value);
    }
    note.set('updatedAt', Date.now());
  });
}

/** Bumps `updatedAt` of an existing note. */
export function touchNote(id) {
  const note = notesMap.get(id);
  if (note instanceof Y.Map) note.set('updatedAt', Date.now());
}

/** A plain copy of the note, or null. */
export function getNote(id) {
  return readNote(id, notesMap.get(id));
}

/** Every note, archived ones included, in map order. */
export function listNotes() {
  const out = [];
  notesMap.forEach((value, id) => {
    const note = readNote(id, value);
    if (note) out.push(note);
  });
  return out;
}

/** The note's shared text, for editors that bind to it; null when it has none. */
export function getNoteText(id) {
  const text = contentsMap.get(id);
  return text instanceof Y.Text ? text : null;
}

/** The note's Markdown; the empty string when it has no text. */
export function getNoteContent(id) {
  return getNoteText(id)?.toString() ?? '';
}

/**
 * Replaces the note's text as the smallest edit (common prefix and suffix kept), so that
 * concurrent edits elsewhere in the text survive; then bumps `updatedAt`. With `headUnits`, only
 * the head of the inserted text goes in, as `pairSafeEnd` cuts it: returns the rest to put in,
 * { at: its place in the note's text, text, from: where it starts in `text` }, or null.
 */
export function setNoteContent(id, next, headUnits = Infinity) {
  const text = getNoteText(id);
  if (!text) return null;
  const edit = smallestEdit(text.toString(), String(next));
  let rest = null;
  transact(() => {
    if (edit) {
      if (edit.remove > 0) text.delete(edit.index, edit.remove);
      const head = pairSafeEnd(edit.insert, 0, headUnits);
      if (head > 0) text.insert(edit.index, head < edit.insert.length ? edit.insert.slice(0, head) : edit.insert);
      if (head < edit.insert.length) rest = { at: edit.index + head, text: edit.insert, from: head };
    }
  });
  touchNote(id);
  return rest;
}

const titleKey = (s) => String(s).trim().toLowerCase();

/** The first note, archived ones included, whose trimmed lower-cased title equals the query's. */
export function findNoteByTitle(query) {
  const key = titleKey(query);
  return listNotes().find((n) => titleKey(n.title) === key) ?? null;
}

/** The id of the note titled `text`, creating it at the root when there is none. */
export function resolveNoteByTitle(text) {
  return findNoteByTitle(text)?.id ?? createNote({ title: String(text).trim() });
}
