import { useRef, useSyncExternalStore } from 'react';
import { getNote } from '../workspace/notes/store.js';
import { workspaceChanges } from '../workspace/changes/change-counters.js';

/**
 * What `select` reads from the notes and folders, re-rendering only when that changes (by
 * `isEqual`), not on every change of the workspace, such as a note's modification time.
 */
export function useWorkspaceSelection(select, isEqual = Object.is) {
  const last = useRef(null);
  const snapshot = () => {
    const next = select();
    if (last.current && isEqual(last.current.value, next)) return last.current.value;
    last.current = { value: next };
    return next;
  };
  return useSyncExternalStore(workspaceChanges.subscribe, snapshot);
}

/** Whether the note exists now; re-renders when it comes or goes. */
export function useNoteExists(noteId) {
  return useWorkspaceSelection(() => noteId != null && getNote(noteId) != null);
}

function tabDescriptor(noteId) {
  const note = noteId == null ? null : getNote(noteId);
  return { noteId, title: note?.title ?? '', icon: note?.icon };
}

const sameDescriptors = (a, b) =>
  a.length === b.length && a.every((tab, i) => tab.noteId === b[i].noteId && tab.title === b[i].title && tab.icon === b[i].icon);

/** What the tab strip shows of each tab (note id, title, icon); re-renders when one of them changes. */
export function useTabDescriptors(tabs) {
  return useWorkspaceSelection(() => tabs.map(tabDescriptor), sameDescriptors);
}
