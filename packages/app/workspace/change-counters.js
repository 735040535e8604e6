/**
 * Counters of workspace changes, kept from module load so that a component that renders before
 * subscribing (React subscribes after the first paint) still learns of changes made in between,
 * such as the stored state arriving.
 */
import { boardsMap, contentsMap, foldersMap, notesMap } from './doc.js';
import { onceSynced } from './persistence.js';

function changeCounter(maps, { countSynced }) {
  let count = 0;
  const listeners = new Set();
  const changed = () => {
    count += 1;
    listeners.forEach((listener) => listener());
  };
  for (const map of maps) map.observeDeep(changed);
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
