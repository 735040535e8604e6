/** The Markdown files seen on disk against the live notes: the file wins, new files become notes, gone files archive. */
import { createNote, getNoteContent, setNoteContent, updateNote } from '../notes.js';
import { contentHash } from './hash.js';
import { mirrorFileRecords } from './records.js';
import { ensureFolderChain } from './folder-chain.js';
import { dirSegments } from './paths.js';
import { isBelowUnlisted } from './scan.js';

const MARKDOWN_SUFFIX = /\.md$/i;

async function readText(disk, path) {
  try {
    return await disk.readText(path);
  } catch {
    return null;
  }
}

function importFile(entry, text) {
  const name = entry.path.slice(entry.path.lastIndexOf('/') + 1);
  createNote({
    title: name.replace(MARKDOWN_SUFFIX, ''),
    content: text,
    folderId: ensureFolderChain(dirSegments(entry.path)),
  });
}

const sameMeta = (record, entry) => record.m === entry.m && record.s === entry.s;

/**
 * Reads each scanned file that changed since its record: its text replaces its note's, or, with no
 * note, it becomes a new note. A file whose note is gone but which was edited on disk since the
 * mirror wrote it becomes a note too instead of being removed. Keys of files that could not be read
 * go to `pass.unread`: nothing is written over them and their records stay.
 */
export async function reconcileFiles(pass, live) {
  const { disk, chosen, unread } = pass;
  for (const [key, entry] of chosen) {
    const record = mirrorFileRecords.get(key);
    const owner = live.get(key);
    if (record && sameMeta(record, entry) && (owner || (record.m !== 0 && record.s !== -1))) continue;
    const text = await readText(disk, entry.path);
    if (text === null) {
      unread.add(key);
      continue;
    }
    const h = contentHash(text);
    if (owner) {
      if ((!record || record.h !== h) && text !== getNoteContent(owner.note.id)) setNoteContent(owner.note.id, text);
    } else if (!record || record.h !== h) {
      importFile(entry, text);
    }
    mirrorFileRecords.set(key, { h, m: entry.m, s: entry.s });
  }
}

/** Archives each live note whose file was known but is gone from disk, and drops its record. */
export function archiveVanished(pass, live) {
  for (const [key, { note }] of live) {
    if (pass.scan.files.has(key) || isBelowUnlisted(pass.scan, key)) continue;
    if (!mirrorFileRecords.has(key)) continue;
    updateNote(note.id, { archived: true });
    mirrorFileRecords.delete(key);
  }
}
