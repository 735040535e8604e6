/** Writes the notes whose text changed since their file was last written or read. */
import { getNoteContent } from '../notes.js';
import { contentHash } from './hash.js';
import { mirrorFileRecords } from './records.js';
import { liveNoteFiles } from './note-files.js';
import { isBelowUnlisted, isThroughOther, onDiskPath } from './scan.js';

const parentDir = (path) => path.slice(0, path.lastIndexOf('/'));

/**
 * Writes each live note whose hash differs from its record, to the file the scan found under its
 * key (whatever its case or Unicode form) or else to its own path. Never writes over a file that
 * could not be read, below a directory that could not be listed, or through a link.
 * Returns the keys of the live notes.
 */
export async function writeNotes(pass) {
  const { disk, scan, chosen, unread } = pass;
  const live = liveNoteFiles();
  const made = new Set();
  for (const [key, { note, path }] of live) {
    const text = getNoteContent(note.id);
    const h = contentHash(text);
    if (mirrorFileRecords.get(key)?.h === h) continue;
    if (unread.has(key) || isBelowUnlisted(scan, key) || isThroughOther(scan, key)) continue;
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
    try {
      await disk.writeText(target, text);
    } catch {
      continue;
    }
    const { m, s } = await disk.stat(target);
    mirrorFileRecords.set(key, { h, m, s });
  }
  return new Set(live.keys());
}
