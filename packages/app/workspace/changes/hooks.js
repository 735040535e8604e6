/** Hooks that re-render a component when parts of the workspace change. */
import { useEffect, useState, useSyncExternalStore } from 'react';
import { boardChanges, contentChanges, treeChanges, workspaceChanges } from './change-counters.js';

/** Re-renders on every change of notes or folders, and once when the stored state loads. */
export function useWorkspaceVersion() {
  return useSyncExternalStore(workspaceChanges.subscribe, workspaceChanges.read);
}

/** Re-renders `delay` ms after the last change of note texts (and after the stored state loads). */
export function useContentVersion(delay = 300) {
  const [version, setVersion] = useState(0);
  const seenAtRender = contentChanges.read();
  useEffect(() => {
    let timer = null;
    const schedule = () => {
      clearTimeout(timer);
      timer = setTimeout(() => setVersion((n) => n + 1), delay);
    };
    const unsubscribe = contentChanges.subscribe(schedule);
    if (contentChanges.read() !== seenAtRender) schedule();
    return () => {
      unsubscribe();
      clearTimeout(timer);
    };
    // The render's count only matters for the first subscription.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [delay]);
  return version;
}

/** Re-renders on every change of notes or folders but a bump of modification times, and once when the stored state loads. */
export function useTreeVersion() {
  return useSyncExternalStore(treeChanges.subscribe, treeChanges.read);
}

/** Re-renders on every change of boards. */
export function useBoardsVersion() {
  return useSyncExternalStore(boardChanges.subscribe, boardChanges.read);
}
