/** Directories against folders: gone on one side, gone on the other; new on one side, made on the other. */
import { ATTACHMENTS_DIR } from '../notes/attachments.js';
import { deleteFolder, listFolders } from '../notes/folders.js';
import { updateNote } from '../notes/notes.js';
import { folderChains } from './folder-chain.js';
import { liveNoteFiles } from './note-files.js';
import { MIRROR_ROOT, findHeadUp, folderDirPaths, isAtOrBelow, mirrorPathKey } from './paths.js';
import { dropRecordsBelow, mirrorDirRecords, mirrorFileRecords } from './file-records.js';
import { isBelowUnlisted, isThroughOther, onDiskPath, scanMirror } from './scan.js';

const longestFirst = (a, b) => b[1].length - a[1].length;

/**
 * Removes the directory and the empty directories below it, bottom up; a directory that still holds
 * anything (a file or link the mirror did not write) is kept. Returns whether the directory went.
 */
async function removeEmptyTree(disk, path) {
  let entries;
  try {
    entries = await disk.readDir(path);
  } catch {
    return false;
  }
  let empty = true;
  for (const entry of entries ?? []) {
    const isDir = entry?.isDirectory && !entry.isSymlink && typeof entry.name === 'string';
    if (!isDir || !(await removeEmptyTree(disk, `${path}/${entry.name}`))) empty = false;
  }
  if (!empty) return false;
  try {
    await disk.removeEmptyDir(path);
    return true;
  } catch {
    return false;
  }
}

/** Records the directory and each one above it below the root, up to one made in this run (whose own are made too). */
function recordChain(path, made) {
  findHeadUp(path, (dir, key) => {
    if (made.has(key)) return true;
    mirrorDirRecords.set(key, dir);
    made.add(key);
    return false;
  });
}

/**
 * Archives the folder's notes whose files the mirror knew: their directory is gone, so are they.
 * Only a directory removed during this pass, after its files were scanned, leaves such notes.
 */
function archiveNotesOfVanishedDir(folderId) {
  for (const [key, { note }] of liveNoteFiles()) {
    if (note.folderId !== folderId || !mirrorFileRecords.has(key)) continue;
    updateNote(note.id, { archived: true });
    mirrorFileRecords.delete(key);
  }
}

/**
 * Scans the directories again, down to `levels` levels, and settles them with the folders, then
 * prunes the directory records. Returns whether some directories lay deeper.
 */
export async function reconcileDirectories(disk, levels) {
  const scan = await scanMirror(disk, { withFiles: false, levels });
  const assetsKey = mirrorPathKey(`${MIRROR_ROOT}/${ATTACHMENTS_DIR}`);

  const folderDirs = new Map();
  const dirOf = folderDirPaths();
  for (const folder of listFolders()) {
    const path = dirOf(folder.id);
    folderDirs.set(mirrorPathKey(path), { folder, path });
  }

  const made = new Set();
  const ensureFolderChain = folderChains();
  const withoutFolder = [...scan.dirs]
    .filter(([key]) => !folderDirs.has(key) && !isAtOrBelow(key, assetsKey))
    .sort(longestFirst);
  for (const [key, path] of withoutFolder) {
    if (mirrorDirRecords.has(key) && !made.has(key)) {
      // Kept when it holds what the mirror did not write; without records it becomes a folder again.
      await removeEmptyTree(disk, path);
      dropRecordsBelow(key);
    } else {
      ensureFolderChain(path.split('/').slice(1));
      recordChain(path, made);
    }
  }

  const withoutDir = [...folderDirs]
    .filter(([key]) => !scan.dirs.has(key))
    .map(([key, entry]) => [key, entry.path, entry.folder])
    .sort(longestFirst);
  for (const [key, path, folder] of withoutDir) {
    if (isBelowUnlisted(scan, key)) continue;
    if (mirrorDirRecords.has(key)) {
      archiveNotesOfVanishedDir(folder.id);
      deleteFolder(folder.id);
      mirrorDirRecords.delete(key);
    } else if (!isThroughOther(scan, key)) {
      try {
        await disk.mkdir(onDiskPath(scan, path));
        mirrorDirRecords.set(key, path);
      } catch {
        // tried again on the next pass
      }
    }
  }

  const folderKeys = new Set();
  const finalDirOf = folderDirPaths();
  for (const folder of listFolders()) {
    const key = mirrorPathKey(finalDirOf(folder.id));
    folderKeys.add(key);
    if (scan.dirs.has(key)) mirrorDirRecords.set(key, scan.dirs.get(key));
  }
  for (const key of [...mirrorDirRecords.keys()]) {
    if (!scan.dirs.has(key) && !folderKeys.has(key) && !isBelowUnlisted(scan, key)) mirrorDirRecords.delete(key);
  }
  return scan.cut;
}
