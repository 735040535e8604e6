/**
 * A long file's text put into its note a part at a time, one document transaction a part, the
 * page's other tasks running between them: no single change of the document (its update encoded,
 * stored, sent) holds the page for long. The note's tags and links wait for the last part.
 */
import * as Y from 'yjs';
import { workspaceDoc } from '../document/doc.js';
import { holdNoteFacts, releaseNoteFacts } from '../search/note-facts.js';
import { getNoteText, touchNote } from '../notes/notes.js';
import { pairSafeEnd } from '../document/text-boundary.js';
import { SLICE_UNITS, nextTask } from './slices.js';

// Code units of text one transaction puts in: some milliseconds to encode, store and send.
export const TEXT_PART_UNITS = 2 * SLICE_UNITS;

/**
 * The text of `pieces` in parts of at most `units` code units: a longer piece is cut, never
 * between the two halves of a pair, and shorter ones go together.
 */
export function* partsOf(pieces, units = TEXT_PART_UNITS) {
  let group = [];
  let size = 0;
  for (const piece of pieces) {
    for (let start = 0; start < piece.length; ) {
      const end = pairSafeEnd(piece, start, units);
      const chunk = start === 0 && end === piece.length ? piece : piece.slice(start, end);
      if (size + chunk.length > units && group.length > 0) {
        yield group.join('');
        group = [];
        size = 0;
      }
      group.push(chunk);
      size += chunk.length;
      start = end;
    }
  }
  if (group.length > 0) yield group.join('');
}

/** { head: the first part of `pieces` ('' for none), rest: the other parts, or null for none }. */
export function headAndRest(pieces, units = TEXT_PART_UNITS) {
  const parts = partsOf(pieces, units);
  const head = parts.next();
  const next = parts.next();
  if (next.done) return { head: head.done ? '' : head.value, rest: null };
  return {
    head: head.value,
    rest: (function* rest() {
      yield next.value;
      yield* parts;
    })(),
  };
}

// The origin of the parts' transactions: a change of the text from any other is someone else's.
const PARTS_ORIGIN = { mirrorTextParts: true };

/**
 * Puts the `parts` into the note's text at `at`, one a transaction. The place follows the text put
 * in so far, whatever else changes meanwhile; it stops when the note's text is gone. The note's
 * facts are held meanwhile, then read from `pieces` (its whole text once all is in) when nothing
 * else changed the text. Resolves { whole: all went in, alone: nothing else changed it }.
 */
export async function insertInParts(id, { at, parts }, pieces) {
  let ytext = getNoteText(id);
  if (!ytext) return { whole: false, alone: false };
  const observed = ytext;
  let alone = true;
  const watch = (_event, transaction) => {
    if (transaction.origin !== PARTS_ORIGIN) alone = false;
  };
  observed.observe(watch);
  holdNoteFacts(id);
  let done = false;
  try {
    let place = Y.createRelativePositionFromTypeIndex(ytext, at, -1);
    for (const part of parts) {
      await nextTask();
      ytext = getNoteText(id);
      const found = ytext && Y.createAbsolutePositionFromRelativePosition(place, workspaceDoc);
      if (!found || found.type !== ytext) return { whole: false, alone: false };
      const { index } = found;
      // The note's time set after each part keeps the parts apart in the document's store: joined,
      // each next change would copy all the text before it to encode itself.
      workspaceDoc.transact(() => {
        ytext.insert(index, part);
        touchNote(id);
      }, PARTS_ORIGIN);
      place = Y.createRelativePositionFromTypeIndex(ytext, index + part.length, -1);
    }
    done = true;
    return { whole: true, alone };
  } finally {
    observed.unobserve(watch);
    releaseNoteFacts(id, done && alone ? pieces : undefined);
  }
}
