/** The hash of each note's text as the mirror compares it, worked out again only when the text changes. */
import { observeNoteChanges } from '../note-changes.js';
import { contentHash } from './hash.js';
import { noteText } from './texts.js';

const hashes = new Map();
let observing = false;

/** The `contentHash` of the note's text with its line ends made "\n" (as `noteText` gives it). */
export function noteTextHash(id) {
  if (!observing) {
    observing = true;
    observeNoteChanges({ onText: (changed) => hashes.delete(changed) });
  }
  let hash = hashes.get(id);
  if (hash === undefined) {
    hash = contentHash(noteText(id));
    hashes.set(id, hash);
  }
  return hash;
}
