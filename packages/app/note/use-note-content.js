import { useRef, useSyncExternalStore } from 'react';
import { getNoteContent } from '../workspace/notes/store.js';
import { contentChanges } from '../workspace/changes/change-counters.js';

const whole = (content) => content;

/**
 * The note's current Markdown, or the part of it that `select` gives (a string), re-rendering the
 * caller whenever that changes.
 */
export function useNoteContent(noteId, select = whole) {
  // Read once per change of the texts, however often React asks.
  const cache = useRef(null);
  const read = () => {
    const version = contentChanges.read();
    const kept = cache.current;
    if (kept && kept.noteId === noteId && kept.version === version) return kept.content;
    const content = select(getNoteContent(noteId));
    cache.current = { noteId, version, content };
    return content;
  };
  return useSyncExternalStore(contentChanges.subscribe, read);
}
