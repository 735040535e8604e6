/** Removes the files of notes that are gone, renamed, moved or archived. */
import { mirrorFileRecords } from './file-records.js';
import { isBelowUnlisted } from './scan.js';
import { changedSinceRecord } from './settled-file.js';

/**
 * For each file record that no live note holds: removes the file the scan saw under its key and
 * drops the record. Records of files that could not be read or listed stay for the next pass. A
 * file that another program changed since the scan is not removed: without its record, the next
 * pass takes it in as a note.
 */
export async function removeStaleFiles(pass, live) {
  const { disk, scan, chosen, unread } = pass;
  const stale = [];
  for (const [key, record] of mirrorFileRecords) {
    if (!live.has(key) && !unread.has(key) && !isBelowUnlisted(scan, key)) stale.push([key, record]);
  }
  for (const [key, record] of stale) {
    const entry = chosen.get(key);
    if (entry && !(await changedSinceRecord(disk, entry.path, record))) {
      try {
        await disk.removeFile(entry.path);
      } catch {
        // the file stays; without its record it comes back as a note
      }
    }
    mirrorFileRecords.delete(key);
  }
}
