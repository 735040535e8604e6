/** The file of every live note, each note with a file of its own. */
import { foldersMap, notesMap, workspaceDoc } from '../document/doc.js';
import { listNotes } from '../notes/notes.js';
import { folderDirPaths, mirrorPathKey, noteFileName } from './paths.js';
import { mirrorFileRecords } from './file-records.js';

const byCreation = (a, b) => a.note.createdAt - b.note.createdAt || (a.note.id < b.note.id ? -1 : a.note.id > b.note.id ? 1 : 0);
const NUMBERED = / \((\d+)\)\.md$/;

const sameMeta = (record, entry) => record.m === entry.m && record.s === entry.s;

/**
 * key -> { note, path } for every note that is not archived. Notes whose files would share a key
 * (two "Nouvelle note" in one folder) keep apart: the oldest gets the plain name, the others
 * " (2)", " (3)", ... skipping names that another note already takes.
 *
 * A file belongs to the note that wrote it: a note keeps the name of its file while that name still
 * fits its title and folder, so that names stay the same from pass to pass. A name whose file is
 * known but changed on disk since, and which no live note keeps, is left to that file (it becomes a
 * note of its own). With `seen` (key -> { m, s } of the files on disk), a note numbered only because
 * of a twin that has gone moves to the plain name, when its own file and the one under that name
 * are both as the mirror left them.
 *
 * Without `notes` and `records` (the current ones), the answer may be the map of an earlier call
 * while nothing changed since: read it, never change it.
 */
export function liveNoteFiles(notes, { records = mirrorFileRecords, seen = null } = {}) {
  if (notes !== undefined || records !== mirrorFileRecords) return noteFiles(notes ?? listNotes(), records, seen).files;
  watchDocument();
  const current = openTransactions === 0;
  if (current && kept?.docChanges === docChanges && kept.recordChanges === records.changes) return kept.files;
  const { files, settled } = noteFiles(listNotes(), records, seen);
  kept = current && settled ? { files, docChanges, recordChanges: records.changes } : null;
  return files;
}

// The files last worked out from the notes and the records, while neither these nor the folders
// changed since: a pass over an unchanged workspace works them out once. Kept only when they do
// not depend on `seen`.
let kept = null;
let docChanges = 0;
let openTransactions = 0;
let watching = false;

// Observers report a transaction's changes only at its end: nothing is kept or reused meanwhile.
function watchDocument() {
  if (watching) return;
  watching = true;
  const changed = () => {
    docChanges += 1;
  };
  notesMap.observeDeep(changed);
  foldersMap.observeDeep(changed);
  workspaceDoc.on('beforeTransaction', () => {
    openTransactions += 1;
  });
  workspaceDoc.on('afterTransaction', () => {
    openTransactions -= 1;
  });
}

// { files, settled }: settled when every note keeps its own file, so that `seen` played no part.
function noteFiles(notes, records, seen) {
  const dirOf = folderDirPaths();
  const owned = new Map();
  for (const [key, record] of records) if (typeof record?.n === 'string') owned.set(record.n, key);

  const groups = new Map();
  let liveCount = 0;
  for (const note of notes) {
    if (note.archived) continue;
    liveCount += 1;
    const dir = dirOf(note.folderId);
    const path = `${dir}/${noteFileName(note.title)}`;
    const key = mirrorPathKey(path);
    const member = { note, dir, path, key };
    const group = groups.get(key);
    if (group) group.push(member);
    else groups.set(key, [member]);
  }

  const files = new Map();
  const placedAt = new Map();
  const numberedPath = ({ note, dir }, n) => `${dir}/${noteFileName(note.title, ` (${n})`)}`;
  const place = (member, key, path) => {
    files.set(key, { note: member.note, path });
    placedAt.set(member.note.id, key);
  };

  for (const group of groups.values()) {
    if (group.length > 1) group.sort(byCreation);
    for (const member of group) {
      const own = owned.get(member.note.id);
      if (own === undefined) continue;
      if (own === member.key) {
        place(member, own, member.path);
        continue;
      }
      const n = Number(NUMBERED.exec(own)?.[1]);
      if (n < 2) continue;
      const path = numberedPath(member, n);
      if (mirrorPathKey(path) === own) place(member, own, path);
    }
  }

  if (placedAt.size === liveCount && [...groups.keys()].every((key) => files.has(key))) return { files, settled: true };

  // Files that no live note keeps and that changed on disk: they are not given to another note.
  const held = new Set();
  if (seen) {
    for (const [key, record] of records) {
      if (typeof record?.n !== 'string' || files.has(key)) continue;
      const entry = seen.get(key);
      if (entry && !sameMeta(record, entry)) held.add(key);
    }
  }
  const untouched = (key) => {
    const entry = seen.get(key);
    const record = records.get(key);
    return Boolean(entry && record && typeof record.n === 'string' && sameMeta(record, entry));
  };
  const canMoveTo = (key) => !seen.has(key) || untouched(key);

  for (const [key, group] of groups) {
    if (files.has(key) || held.has(key)) continue;
    const member = group.find((m) => {
      const at = placedAt.get(m.note.id);
      return at === undefined || (seen !== null && untouched(at) && canMoveTo(key));
    });
    if (!member) continue;
    const at = placedAt.get(member.note.id);
    if (at !== undefined) files.delete(at);
    place(member, key, member.path);
  }

  const taken = new Set([...groups.keys(), ...files.keys(), ...held]);
  for (const group of groups.values()) {
    for (const member of group) {
      if (placedAt.has(member.note.id)) continue;
      for (let n = 2; ; n++) {
        const path = numberedPath(member, n);
        const candidate = mirrorPathKey(path);
        if (taken.has(candidate)) continue;
        taken.add(candidate);
        place(member, candidate, path);
        break;
      }
    }
  }
  return { files, settled: false };
}
