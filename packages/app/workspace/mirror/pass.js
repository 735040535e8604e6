/** One pass of the mirror over the folder, in the order that keeps every file and note. */
import { mirrorDisk } from './disk.js';
import { noteRootGone, renewLostWatch } from './live-watch.js';
import { liveNoteFiles } from './note-files.js';
import { MIRROR_ROOT } from './paths.js';
import { archiveVanished, reconcileFiles } from './reconcile-files.js';
import { reconcileDirectories } from './reconcile-dirs.js';
import { mirrorFileRecords, saveMirrorRecords } from './file-records.js';
import { removeStaleFiles } from './remove-files.js';
import { scanMirror } from './scan.js';
import { writeImages } from './write-images.js';
import { writeNotes } from './write-notes.js';

/**
 * One scanned file per key. When several names differ only in case or Unicode form: the one at the
 * note's own path, else the one the record describes, else the first seen. The others are left alone.
 * The notes' paths are worked out only when some key has several names.
 */
function chooseFiles(scan) {
  const chosen = new Map();
  let live = null;
  for (const [key, entries] of scan.files) {
    let entry = entries[0];
    if (entries.length > 1) {
      const record = mirrorFileRecords.get(key);
      live ??= liveNoteFiles();
      entry =
        entries.find((e) => e.path === live.get(key)?.path) ??
        entries.find((e) => record && e.m === record.m && e.s === record.s) ??
        entry;
    }
    chosen.set(key, entry);
  }
  return chosen;
}

/** Scans, settles files and notes, writes, removes, settles directories and folders, saves the records. */
export async function runMirrorPass() {
  const disk = await mirrorDisk();
  await noteRootGone(disk);
  try {
    await disk.mkdir(MIRROR_ROOT);
  } catch {
    // the scan below tells
  }
  await renewLostWatch(disk);
  const scan = await scanMirror(disk, { withFiles: true });
  const chosen = chooseFiles(scan);
  const live = liveNoteFiles(undefined, { seen: chosen });
  const pass = { disk, scan, chosen, unread: new Set() };
  await reconcileFiles(pass, live);
  archiveVanished(pass, live);
  const liveFiles = await writeNotes(pass);
  await writeImages(pass);
  await removeStaleFiles(pass, liveFiles);
  await reconcileDirectories(disk);
  saveMirrorRecords();
}
