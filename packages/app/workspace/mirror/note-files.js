/** The file of every live note, each note with a file of its own. */
import { listNotes } from '../notes.js';
import { folderDirPath, mirrorPathKey, noteFileName } from './paths.js';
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
 */
export function liveNoteFiles(notes = listNotes(), { records = mirrorFileRecords, seen = null } = {}) {
  const dirs = new Map();
  const dirOf = (folderId) => {
    let dir = dirs.get(folderId);
    if (dir === undefined) dirs.set(folderId, (dir = folderDirPath(folderId)));
    return dir;
  };
  const owned = new Map();
  for (const [key, record] of records) if (typeof record?.n === 'string') owned.set(record.n, key);

  const groups = new Map();
  for (const note of notes) {
    if (note.archived) continue;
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
  return files;
}
