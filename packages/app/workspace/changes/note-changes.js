/** Which notes a document change touched, read from deep observers of the notes and their texts. */
import { contentsMap, notesMap } from '../document/doc.js';

// The note id a deep event is about: a key of the top map, or the first step of the path below it.
function changedIds(events, map, onId) {
  for (const event of events) {
    if (event.target === map) {
      for (const id of event.keysChanged) onId(id, null);
    } else if (event.path.length > 0) {
      onId(event.path[0], event.keysChanged ?? null);
    }
  }
}

/**
 * Calls `onText(id)` when a note's text changes and `onRecord(id, keys)` when its record does
 * (`keys`: the changed fields, or null when the record was added, replaced or removed).
 * Returns the function that stops observing.
 */
export function observeNoteChanges({ onText, onRecord }) {
  const texts = (events) => changedIds(events, contentsMap, (id) => onText(id));
  const records = (events) => changedIds(events, notesMap, onRecord);
  if (onText) contentsMap.observeDeep(texts);
  if (onRecord) notesMap.observeDeep(records);
  return () => {
    if (onText) contentsMap.unobserveDeep(texts);
    if (onRecord) notesMap.unobserveDeep(records);
  };
}
