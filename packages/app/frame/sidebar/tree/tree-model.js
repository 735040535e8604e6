/**
 * The sidebar's tree over plain notes and folders: the pinned and favourite lists, the archive,
 * and each folder's subfolders and live notes. A folder or note whose parent is missing (deleted
 * on another device) or that sits in a parent cycle is shown at the root rather than lost.
 */

import { folderSelKey, noteSelKey } from '../selection/selection.js';

const frenchOrder = new Intl.Collator('fr');
const ROOT = null;

const byTitle = (a, b) => frenchOrder.compare(a.title, b.title);

function push(map, key, value) {
  const list = map.get(key);
  if (list) list.push(value);
  else map.set(key, [value]);
}

// Folders not reachable from the root (in a cycle) move to the root, cut from their parent.
function attachUnreachable(folders, subfolders) {
  const reachable = new Set();
  const visit = (parentId) => {
    for (const child of subfolders.get(parentId) ?? []) {
      if (reachable.has(child.id)) continue;
      reachable.add(child.id);
      visit(child.id);
    }
  };
  visit(ROOT);
  for (const folder of folders) {
    if (reachable.has(folder.id)) continue;
    const siblings = subfolders.get(folder.parentId);
    siblings.splice(siblings.indexOf(folder), 1);
    push(subfolders, ROOT, folder);
    reachable.add(folder.id);
    visit(folder.id);
  }
}

/**
 * `notes` as from `listNotes`, `folders` as from `listFolders` (sorted by name). Returns
 * { pinned, favorites, archived, hasLiveNotes, subfolders(id), notesIn(id), count(id) }, where
 * the id null is the root and `count` is the folder's live notes plus its direct subfolders.
 */
export function buildSidebarTree(notes, folders) {
  const folderIds = new Set(folders.map((f) => f.id));
  const place = (parentId) => (parentId !== null && folderIds.has(parentId) ? parentId : ROOT);
  const live = notes.filter((n) => !n.archived);

  const subfolders = new Map();
  for (const folder of folders) push(subfolders, place(folder.parentId), folder);
  attachUnreachable(folders, subfolders);
  const order = new Map(folders.map((f, i) => [f.id, i]));
  subfolders.get(ROOT)?.sort((a, b) => order.get(a.id) - order.get(b.id));

  const notesIn = new Map();
  for (const note of live) push(notesIn, place(note.folderId), note);
  // Sorted when first shown: the notes of closed folders are counted, never listed.
  const sortedIds = new Set();
  const sortedNotesIn = (id) => {
    const list = notesIn.get(id);
    if (!list) return [];
    if (!sortedIds.has(id)) {
      list.sort(byTitle);
      sortedIds.add(id);
    }
    return list;
  };

  return {
    pinned: live.filter((n) => n.pinned),
    favorites: live.filter((n) => n.favorite && !n.pinned),
    archived: notes.filter((n) => n.archived),
    hasLiveNotes: live.length > 0,
    subfolders: (id) => subfolders.get(id) ?? [],
    notesIn: sortedNotesIn,
    count: (id) => (subfolders.get(id)?.length ?? 0) + (notesIn.get(id)?.length ?? 0),
  };
}

/**
 * The selection keys of the selectable rows shown, in the tree's order: the folders and notes of
 * the "Notes" section down every open folder, then the archived notes while that section is open.
 * Rows scrolled out of view count: they are shown, only not rendered.
 */
export function shownSelectionKeys(tree, isOpen, archiveOpen) {
  const keys = [];
  if (!tree) return keys;
  const walk = (folderId) => {
    for (const folder of tree.subfolders(folderId)) {
      keys.push(folderSelKey(folder.id));
      if (isOpen(folder.id)) walk(folder.id);
    }
    for (const note of tree.notesIn(folderId)) keys.push(noteSelKey(note.id));
  };
  walk(ROOT);
  if (archiveOpen) for (const note of tree.archived) keys.push(noteSelKey(note.id));
  return keys;
}
