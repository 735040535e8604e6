/**
 * A long file's text put into its note a part at a time, one document transaction a part, the
 * page's other tasks running between them: no single change of the document (its update encoded,
 * stored, sent) holds the page for long.
 */
import * as Y from 'yjs';
import { transact, workspaceDoc } from '../doc.js';
import { getNoteText, touchNote } from '../notes.js';
import { SLICE_UNITS, nextTask } from './slices.js';

// Code units of text one transaction puts in: tens of milliseconds to encode, store and send.
export const TEXT_PART_UNITS = 8 * SLICE_UNITS;

const isHighSurrogate = (code) => code >= 0xd800 && code <= 0xdbff;

/** Where the part of `text` that starts at `start` ends: never between the two halves of a pair. */
export function partEnd(text, start, units = TEXT_PART_UNITS) {
  let end = Math.min(start + units, text.length);
  if (end < text.length && end > start + 1 && isHighSurrogate(text.charCodeAt(end - 1))) end -= 1;
  return end;
}

/**
 * Appends `text` from `start` on to the note's text after its first `at` code units, a part a
 * transaction. The place follows the text put in so far, whatever else changes meanwhile; it stops
 * when the note's text is gone. Resolves whether all of it went in.
 */
export async function appendInParts(id, at, text, start, units = TEXT_PART_UNITS) {
  let ytext = getNoteText(id);
  if (!ytext) return false;
  let place = Y.createRelativePositionFromTypeIndex(ytext, at, -1);
  for (let from = start; from < text.length; ) {
    await nextTask();
    ytext = getNoteText(id);
    const found = ytext && Y.createAbsolutePositionFromRelativePosition(place, workspaceDoc);
    if (!found || found.type !== ytext) return false;
    const { index } = found;
    const end = partEnd(text, from, units);
    // The note's time set after each part keeps the parts apart in the document's store: joined,
    // each next change would copy all the text before it to encode itself.
    transact(() => {
      ytext.insert(index, text.slice(from, end));
      touchNote(id);
    });
    place = Y.createRelativePositionFromTypeIndex(ytext, index + end - from, -1);
    from = end;
  }
  return true;
}
