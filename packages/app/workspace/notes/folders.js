/** Store operations on folders, subtrees and selections. */
import * as Y from 'yjs';
import { contentsMap, foldersMap, notesMap, transact } from '../document/doc.js';
import { newId } from '../document/ids.js';
import { readFolder } from '../document/records.js';

const parentOf = (record) => {
  const v = record instanceof Y.Map ? record.get('parentId') : null;
  return typeof v === 'string' ? v : null;
};
const folderOf = (record) => {
  const v = record instanceof Y.Map ? record.get('folderId') : null;
  return typeof v === 'string' ? v : null;
};

/** Creates a folder; returns its id. */
export function createFolder(name, parentId = null) {
  const id = newId();
  transact(() => {
    const folder = new Y.Map();
    folder.set('id', id);
    folder.set('name', name);
    folder.set('parentId', parentId ?? null);
    foldersMap.set(id, folder);
  });
  return id;
}

/** Renames an existing folder. */
export function renameFolder(id, name) {
  const folder = foldersMap.get(id);
  if (folder instanceof Y.Map) folder.set('name', name);
}

/** Removes one folder; its sub-folders and notes move to its parent, notes keep `updatedAt`. */
export function deleteFolder(id) {
  const folder = foldersMap.get(id);
  const parent = parentOf(folder);
  transact(() => {
    foldersMap.forEach((child) => {
      if (parentOf(child) === id) child.set('parentId', parent);
    });
    notesMap.forEach((note) => {
      if (folderOf(note) === id) note.set('folderId', parent);
    });
    foldersMap.delete(id);
  });
}

/** The folder and everything below it: { folderIds, noteIds }, the folder first; ends on cycles. */
export function collectFolderSubtree(rootId) {
  const folderIds = [];
  const noteIds = [];
  const visited = new Set();
  const stack = [rootId];
  while (stack.length) {
    const id = stack.pop();
    if (visited.has(id) || !foldersMap.has(id)) continue;
    visited.add(id);
    folderIds.push(id);
    foldersMap.forEach((child, childId) => {
      if (parentOf(child) === id) stack.push(childId);
    });
    notesMap.forEach((note, noteId) => {
      if (folderOf(note) === id) noteIds.push(noteId);
    });
  }
  return { folderIds, noteIds };
}

/** Deletes a folder with every folder and note below it. */
export function deleteFolderTree(id) {
  const { folderIds, noteIds } = collectFolderSubtree(id);
  transact(() => {
    for (const n of noteIds) {
      notesMap.delete(n);
      contentsMap.delete(n);
    }
    for (const f of folderIds) foldersMap.delete(f);
  });
}

/** The folders and notes a selection stands for, subtrees included: { folders, notes } as sets. */
export function collectSelection({ folderIds = [], noteIds = [] } = {}) {
  const folders = new Set();
  const notes = new Set(noteIds);
  for (const id of folderIds) {
    const sub = collectFolderSubtree(id);
    sub.folderIds.forEach((f) => folders.add(f));
    sub.noteIds.forEach((n) => notes.add(n));
  }
  return { folders, notes };
}

/** Deletes the selected notes and folders (with their subtrees); returns the counts. */
export function deleteSelection(selection = {}) {
  const { folders, notes } = collectSelection(selection);
  transact(() => {
    for (const n of notes) {
      notesMap.delete(n);
      contentsMap.delete(n);
    }
    for (const f of folders) foldersMap.delete(f);
  });
  return { folders: folders.size, notes: notes.size };
}

/** Moves existing notes into a folder (null: the root), bumping them with one common time. */
export function moveNotes(ids, folderId) {
  const now = Date.now();
  transact(() => {
    for (const id of ids) {
      const note = notesMap.get(id);
      if (!(note instanceof Y.Map)) continue;
      note.set('folderId', folderId ?? null);
      note.set('updatedAt', now);
    }
  });
}

const frenchOrder = new Intl.Collator('fr');

/** Every folder, sorted by name with French collation (ties keep map order). */
export function listFolders() {
  const out = [];
  foldersMap.forEach((value, id) => {
    const folder = readFolder(id, value);
    if (folder) out.push(folder);
  });
  return out.sort((a, b) => frenchOrder.compare(a.name, b.name));
}

/** Names from the outermost known ancestor down to the folder; [] for the root. */
export function folderPath(id) {
  const names = [];
  const seen = new Set();
  let current = id ?? null;
  while (current !== null && !seen.has(current)) {
    seen.add(current);
    const folder = readFolder(current, foldersMap.get(current));
    if (!folder) break;
    names.push(folder.name);
    current = folder.parentId;
  }
  return names.reverse();
}
