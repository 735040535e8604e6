/** Folders for directory names found on disk. */
import { createFolder, listFolders } from '../folders.js';
import { mirrorPathKey, sanitizeFileName } from './paths.js';

/**
 * The id of the deepest folder for directory names from the root down (null for none), creating
 * the folders that are missing. A folder matches by its safe name, else by the same key (another
 * letter case or Unicode form names the same directory).
 */
export function ensureFolderChain(segments) {
  let parent = null;
  for (const segment of segments) {
    if (!segment) continue;
    const name = sanitizeFileName(segment);
    const key = mirrorPathKey(name);
    const siblings = listFolders().filter((f) => f.parentId === parent);
    const match =
      siblings.find((f) => sanitizeFileName(f.name) === name) ??
      siblings.find((f) => mirrorPathKey(sanitizeFileName(f.name)) === key);
    parent = match ? match.id : createFolder(segment, parent);
  }
  return parent;
}
