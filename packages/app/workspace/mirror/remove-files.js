/** Removes the files of notes that are gone, renamed, moved or archived. */
import { mirrorFileRecords } from './records.js';
import { isBelowUnlisted } from './scan.js';

/**
 * For each file record that no live note holds: removes the file the scan saw under its key and
 * drops the record. Records of files that could not be read or listed stay for the next pass.
 */
export async function removeStaleFiles(pass, liveKeys) {
  const { disk, scan, chosen, unread } = pass;
  for (const key of [...mirrorFileRecords.keys()]) {
    if (liveKeys.has(key) || unread.has(key) || isBelowUnlisted(scan, key)) continue;
    const entry = chosen.get(key);
    if (entry) {
      try {
        await disk.removeFile(entry.path);
      } catch {
        // the file stays; without its record it comes back as a note
      }
    }
    mirrorFileRecords.delete(key);
  }
}
