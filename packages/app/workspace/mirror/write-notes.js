/** Writes the notes whose text changed since their file was last written or read. */
import { contentHash } from './hash.js';
import { mirrorFileRecords } from './file-records.js';
import { liveNoteFiles } from './note-files.js';
import { noteTextHash } from './note-hashes.js';
import { isBelowUnlisted, isThroughOther, onDiskPath } from './scan.js';
import { changedSinceRecord } from './settled-file.js';
import { noteText, readFileText } from './texts.js';

const parentDir = (path) => path.slice(0, path.lastIndexOf('/'));
const utf8 = new TextEncoder();
// Matches no text's hash: the next pass writes the note again.
const NOTHING_WRITTEN = '';

/**
 * After a failed write: when the file is no longer as its record says and what is there now is a
 * cut-off head of the text (or cannot be read as text: cut inside a character), the failed write
 * left it there (a program that writes in place, on a full disk). Its record then takes the file's
 * new time and size but keeps the hash of what the file held before, so that the next pass writes
 * again instead of taking the remains for another program's edit. Anything else (the old file
 * whole, or another program's edit) leaves the record unchanged.
 */
async function settleFailedWrite(disk, key, target, text, record, noteId) {
  const after = await disk.stat(target);
  if (after.s === -1 || (record && after.m === record.m && after.s === record.s)) return;
  const left = await readFileText(disk, target);
  if (left === text) {
    mirrorFileRecords.set(key, { h: contentHash(text), m: after.m, s: after.s, n: noteId });
  } else if (left === null || text.startsWith(left)) {
    mirrorFileRecords.set(key, { h: record?.h ?? NOTHING_WRITTEN, m: after.m, s: after.s, n: noteId });
  }
}

/**
 * Writes each live note whose hash differs from its record, to the file the scan found under its
 * key (whatever its case or Unicode form) or else to its own path. Never writes a note that holds a
 * cut-off copy of its file, nor over a file that could not be read, below a directory that could
 * not be listed, or through a link, nor over one that changed since the scan (the next pass reads
 * it first). A write that fails leaves the record as it was, so the next pass tries again.
 * Returns the live notes' files by key.
 */
export async function writeNotes(pass) {
  const { disk, scan, chosen, unread, incoming } = pass;
  const live = liveNoteFiles(undefined, { seen: chosen });
  const made = new Set();
  for (const [key, { note, path }] of live) {
    const h = noteTextHash(note.id);
    const record = mirrorFileRecords.get(key);
    if (record?.h === h) {
      if (record.n === undefined) mirrorFileRecords.set(key, { ...record, n: note.id });
      continue;
    }
    if (unread.has(key) || incoming.has(note.id) || isBelowUnlisted(scan, key) || isThroughOther(scan, key)) continue;
    const text = noteText(note.id);
    const target = chosen.get(key)?.path ?? onDiskPath(scan, path);
    const dir = parentDir(target);
    if (!made.has(dir)) {
      made.add(dir);
      try {
        await disk.mkdir(dir);
      } catch {
        // the write below tells
      }
    }
    if (await changedSinceRecord(disk, target, record)) continue;
    try {
      await disk.writeText(target, text);
    } catch {
      await settleFailedWrite(disk, key, target, text, record, note.id);
      continue;
    }
    // Another program may have replaced the file between the write and this look at it: a size
    // other than the text's leaves the time and size unknown, so the next pass reads the file.
    const { m, s } = await disk.stat(target);
    const ours = s === utf8.encode(text).length;
    mirrorFileRecords.set(key, ours ? { h, m, s, n: note.id } : { h, m: 0, s: -1, n: note.id });
  }
  return live;
}
