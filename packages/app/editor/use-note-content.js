import { useRef, useSyncExternalStore } from 'react';
import { getNoteContent } from '../workspace/store.js';
import { contentChanges } from '../workspace/change-counters.js';

/** The note's current Markdown, re-rendering the caller whenever it changes. */
export function useNoteContent(noteId) {
  // Read once per change of the texts, however often React asks.
  const cache = useRef(null);
  const read = () => {
    const version = contentChanges.read();
    const kept = cache.current;
    if (kept && kept.noteId === noteId && kept.version === version) return kept.content;
    const content = getNoteContent(noteId);
    cache.current = { noteId, version, content };
    return content;
  };
  return useSyncExternalStore(contentChanges.subscribe, read);
}
