/** The file of every live note, each note with a file of its own. */
import { listNotes } from '../notes.js';
import { folderDirPath, mirrorPathKey, noteFileName } from './paths.js';

const byCreation = (a, b) => a.note.createdAt - b.note.createdAt || (a.note.id < b.note.id ? -1 : a.note.id > b.note.id ? 1 : 0);

/**
 * key -> { note, path } for every note that is not archived. Notes whose files would share a key
 * (two "Nouvelle note" in one folder) keep apart: the oldest gets the plain name, the others
 * " (2)", " (3)", ... skipping names that another note already takes, so that each name stays the
 * same from pass to pass.
 */
export function liveNoteFiles(notes = listNotes()) {
  const dirs = new Map();
  const dirOf = (folderId) => {
    let dir = dirs.get(folderId);
    if (dir === undefined) dirs.set(folderId, (dir = folderDirPath(folderId)));
    return dir;
  };
  const groups = new Map();
  for (const note of notes) {
    if (note.archived) continue;
    const dir = dirOf(note.folderId);
    const path = `${dir}/${noteFileName(note.title)}`;
    const key = mirrorPathKey(path);
    const member = { note, dir, path };
    const group = groups.get(key);
    if (group) group.push(member);
    else groups.set(key, [member]);
  }
  const files = new Map();
  const taken = new Set(groups.keys());
  for (const [key, group] of groups) {
    if (group.length > 1) group.sort(byCreation);
    files.set(key, { note: group[0].note, path: group[0].path });
    for (const { note, dir } of group.slice(1)) {
      for (let n = 2; ; n++) {
        const path = `${dir}/${noteFileName(note.title, ` (${n})`)}`;
        const candidate = mirrorPathKey(path);
        if (taken.has(candidate)) continue;
        taken.add(candidate);
        files.set(candidate, { note, path });
        break;
      }
    }
  }
  return files;
}
