/** Hooks that re-render a component when parts of the workspace change. */
import { useEffect, useState } from 'react';
import { boardsMap, contentsMap, foldersMap, notesMap } from './doc.js';
import { onceSynced } from './persistence.js';

const bump = (n) => n + 1;

/** Re-renders on every change of notes or folders, and once when the stored state loads. */
export function useWorkspaceVersion() {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    const onChange = () => setVersion(bump);
    notesMap.observeDeep(onChange);
    foldersMap.observeDeep(onChange);
    const stopSynced = onceSynced(onChange);
    return () => {
      stopSynced();
      notesMap.unobserveDeep(onChange);
      foldersMap.unobserveDeep(onChange);
    };
  }, []);
  return version;
}

/** Re-renders `delay` ms after the last change of note texts (and after the stored state loads). */
export function useContentVersion(delay = 300) {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    let timer = null;
    const schedule = () => {
      clearTimeout(timer);
      timer = setTimeout(() => setVersion(bump), delay);
    };
    contentsMap.observeDeep(schedule);
    const stopSynced = onceSynced(schedule);
    return () => {
      stopSynced();
      clearTimeout(timer);
      contentsMap.unobserveDeep(schedule);
    };
  }, [delay]);
  return version;
}

/** Re-renders on every change of boards. */
export function useBoardsVersion() {
  const [version, setVersion] = useState(0);
  useEffect(() => {
    const onChange = () => setVersion(bump);
    boardsMap.observeDeep(onChange);
    return () => boardsMap.unobserveDeep(onChange);
  }, []);
  return version;
}
