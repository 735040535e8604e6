/**
 * Counters of workspace changes, kept from module load so that a component that renders before
 * subscribing (React subscribes after the first paint) still learns of changes made in between,
 * such as the stored state arriving.
 */
import { boardsMap, contentsMap, foldersMap, notesMap } from '../document/doc.js';
import { onceSynced } from '../persistence/persistence.js';

function changeCounter(maps, { countSynced, counts = () => true }) {
  let count = 0;
  const listeners = new Set();
  const changed = () => {
    count += 1;
    listeners.forEach((listener) => listener());
  };
  for (const map of maps) map.observeDeep((events) => {
    if (counts(events)) changed();
  });
  if (countSynced) onceSynced(changed);
  return {
    read: () => count,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** One step per observer call on notes or folders, and one when the stored state loads. */
export const workspaceChanges = changeCounter([notesMap, foldersMap], { countSynced: true });
/** One step per observer call on note texts, and one when the stored state loads. */
export const contentChanges = changeCounter([contentsMap], { countSynced: true });
/** One step per observer call on boards. */
export const boardChanges = changeCounter([boardsMap], { countSynced: false });

// The modification time is not shown in the sidebar's tree; it moves after every pause in typing.
const UNSHOWN_FIELDS = new Set(['updatedAt']);
const changesMoreThanTimes = (events) =>
  events.some((event) => !event.keysChanged || event.target === notesMap || [...event.keysChanged].some((key) => !UNSHOWN_FIELDS.has(key)));

/**
 * One step per observer call on notes or folders that changes more than modification times, and
 * one when the stored state loads: what the sidebar's tree is built from.
 */
export const treeChanges = changeCounter([notesMap, foldersMap], { countSynced: true, counts: changesMoreThanTimes });
