/**
 * A long file's text put into its note a part at a time, one document transaction a part, the
 * page's other tasks running between them: no single change of the document (its update encoded,
 * stored, sent) holds the page for long. The note's tags and links wait for the last part.
 */
import * as Y from 'yjs';
import { workspaceDoc } from '../doc.js';
import { holdNoteFacts, releaseNoteFacts } from '../note-facts.js';
import { getNoteText, touchNote } from '../notes.js';
import { pairSafeEnd } from '../text-boundary.js';
import { SLICE_UNITS, nextTask } from './slices.js';

// Code units of text one transaction puts in: tens of milliseconds to encode, store and send.
export const TEXT_PART_UNITS = 8 * SLICE_UNITS;

// The origin of the parts' transactions: a change of the text from any other is someone else's.
const PARTS_ORIGIN = { mirrorTextParts: true };

/**
 * Puts `text` from `from` on into the note's text at `at`, a part a transaction. The place follows
 * the text put in so far, whatever else changes meanwhile; it stops when the note's text is gone.
 * Resolves { whole: all of it went in, alone: nothing else changed the text meanwhile }.
 */
export async function insertInParts(id, { at, text, from }, units = TEXT_PART_UNITS) {
  let ytext = getNoteText(id);
  if (!ytext) return { whole: false, alone: false };
  const observed = ytext;
  let alone = true;
  const watch = (_event, transaction) => {
    if (transaction.origin !== PARTS_ORIGIN) alone = false;
  };
  observed.observe(watch);
  holdNoteFacts(id);
  try {
    let place = Y.createRelativePositionFromTypeIndex(ytext, at, -1);
    for (let start = from; start < text.length; ) {
      await nextTask();
      ytext = getNoteText(id);
      const found = ytext && Y.createAbsolutePositionFromRelativePosition(place, workspaceDoc);
      if (!found || found.type !== ytext) return { whole: false, alone: false };
      const { index } = found;
      const end = pairSafeEnd(text, start, units);
      // The note's time set after each part keeps the parts apart in the document's store: joined,
      // each next change would copy all the text before it to encode itself.
      workspaceDoc.transact(() => {
        ytext.insert(index, text.slice(start, end));
        touchNote(id);
      }, PARTS_ORIGIN);
      place = Y.createRelativePositionFromTypeIndex(ytext, index + end - start, -1);
      start = end;
    }
    return { whole: true, alone };
  } finally {
    observed.unobserve(watch);
    releaseNoteFacts(id);
  }
}
