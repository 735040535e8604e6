/** Folders for directory names found on disk. */
import { foldersMap } from '../document/doc.js';
import { createFolder, listFolders } from '../notes/folders.js';
import { mirrorPathKey, sanitizeFileName } from './paths.js';

// Changes of the folders seen so far: a kept index is good while no change came since it was made.
let folderChanges = 0;
let watching = false;

function watchFolders() {
  if (watching) return;
  watching = true;
  foldersMap.observeDeep(() => {
    folderChanges += 1;
  });
}

/**
 * For one run of chains: the folders by parent, in `listFolders` order, worked out once and kept
 * while only the chains themselves add folders, so that a chain costs a lookup per segment instead of
 * a listing of every folder.
 */
export function folderChains() {
  watchFolders();
  let children = null;
  let seen = -1;

  const index = () => {
    if (children !== null && seen === folderChanges) return children;
    children = new Map();
    for (const folder of listFolders()) {
      const entry = { id: folder.id, name: sanitizeFileName(folder.name) };
      entry.key = mirrorPathKey(entry.name);
      const siblings = children.get(folder.parentId);
      if (siblings) siblings.push(entry);
      else children.set(folder.parentId, [entry]);
    }
    seen = folderChanges;
    return children;
  };

  /**
   * The id of the deepest folder for directory names from the root down (null for none), creating
   * the folders that are missing. A folder matches by its safe name, else by the same key (another
   * letter case or Unicode form names the same directory).
   */
  return function ensure(segments) {
    let parent = null;
    for (const segment of segments) {
      if (!segment) continue;
      const name = sanitizeFileName(segment);
      const key = mirrorPathKey(name);
      const siblings = index().get(parent) ?? [];
      const match = siblings.find((f) => f.name === name) ?? siblings.find((f) => f.key === key);
      if (match) {
        parent = match.id;
        continue;
      }
      const id = createFolder(segment, parent);
      siblings.push({ id, name, key });
      if (!children.has(parent)) children.set(parent, siblings);
      // The change just seen is this one; inside a transaction it is seen at its end, and the
      // index is made again then.
      seen = folderChanges;
      parent = id;
    }
    return parent;
  };
}

/** `folderChains` for one chain. */
export function ensureFolderChain(segments) {
  return folderChains()(segments);
}
