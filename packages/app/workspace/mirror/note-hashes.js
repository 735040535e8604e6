/** The hash of each note's text as the mirror compares it, worked out again only when the text changes. */
import { observeNoteChanges } from '../changes/note-changes.js';
import { contentHash } from './hash.js';
import { noteText } from './texts.js';

const hashes = new Map();
let observing = false;

// A hash is good until the note's text changes.
function observeTexts() {
  if (observing) return;
  observing = true;
  observeNoteChanges({ onText: (changed) => hashes.delete(changed) });
}

/** Notes the hash of a note's text, worked out elsewhere, for the text it has now. */
export function rememberNoteTextHash(id, hash) {
  observeTexts();
  hashes.set(id, hash);
}

/** The `contentHash` of the note's text with its line ends made "\n" (as `noteText` gives it). */
export function noteTextHash(id) {
  observeTexts();
  let hash = hashes.get(id);
  if (hash === undefined) {
    hash = contentHash(noteText(id));
    hashes.set(id, hash);
  }
  return hash;
}
