/**
 * The sidebar's tree over plain notes and folders: the pinned and favourite lists, the archive,
 * and each folder's subfolders and live notes. A folder or note whose parent is missing (deleted
 * on another device) or that sits in a parent cycle is shown at the root rather than lost.
 */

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
  for (const list of notesIn.values()) list.sort(byTitle);

  return {
    pinned: live.filter((n) => n.pinned),
    favorites: live.filter((n) => n.favorite && !n.pinned),
    archived: notes.filter((n) => n.archived),
    hasLiveNotes: live.length > 0,
    subfolders: (id) => subfolders.get(id) ?? [],
    notesIn: (id) => notesIn.get(id) ?? [],
    count: (id) => (subfolders.get(id)?.length ?? 0) + (notesIn.get(id)?.length ?? 0),
  };
}
