/** One pass of the mirror over the folder, in the order that keeps every file and note. */
import { mirrorDisk } from './disk.js';
import { noteRootGone, renewLostWatch } from './live-watch.js';
import { liveNoteFiles } from './note-files.js';
import { MIRROR_ROOT } from './paths.js';
import { archiveVanished, reconcileFiles } from './reconcile-files.js';
import { reconcileDirectories } from './reconcile-dirs.js';
import { incomingNotes, mirrorFileRecords, saveMirrorRecords } from './file-records.js';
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

// Directory levels below the root that a run lists when the one before it listed them all. A run
// that finds deeper ones leaves them as if unlisted (nothing is written or removed below them) and
// the next lists twice as many levels: what lies near the top is taken in at once, however deep a
// chain of directories goes, and the levels listed in all add up to about twice the depth.
export const FIRST_PASS_LEVELS = 32;
let levels = FIRST_PASS_LEVELS;

/**
 * Scans, settles files and notes, writes, removes, settles directories and folders, saves the
 * records. Returns whether the folder holds deeper levels than this run listed (the next run goes
 * deeper).
 */
export async function runMirrorPass() {
  const disk = await mirrorDisk();
  await noteRootGone(disk);
  try {
    await disk.mkdir(MIRROR_ROOT);
  } catch {
    // the scan below tells
  }
  await renewLostWatch(disk);
  const scan = await scanMirror(disk, { withFiles: true, levels });
  const chosen = chooseFiles(scan);
  const live = liveNoteFiles(undefined, { seen: chosen });
  const pass = { disk, scan, chosen, unread: new Set(), incoming: incomingNotes() };
  await reconcileFiles(pass, live);
  archiveVanished(pass, live);
  const liveFiles = await writeNotes(pass);
  await writeImages(pass);
  await removeStaleFiles(pass, liveFiles);
  const dirsCut = await reconcileDirectories(disk, levels);
  saveMirrorRecords();
  const deeper = scan.cut || dirsCut;
  levels = deeper ? levels * 2 : FIRST_PASS_LEVELS;
  return deeper;
}
