/** The short text hash that tells whether a file or a note changed since the mirror last saw it. */
import { SLICE_UNITS, nextTask } from './slices.js';

const SEED = 5381;

function hashRange(h, text, start, end) {
  for (let i = start; i < end; i++) h = (Math.imul(h, 33) + text.charCodeAt(i)) | 0;
  return h;
}

const hashText = (h, length) => `${h >>> 0}:${length}`;

/** "<32-bit djb2 hash of the UTF-16 code units>:<length>"; "5381:0" for the empty text. */
export function contentHash(text) {
  return hashText(hashRange(SEED, text, 0, text.length), text.length);
}

/**
 * `contentHash` of a text or of the text of its pieces in order, a slice at a time between the
 * page's other tasks: a long text blocks nothing.
 */
export async function contentHashInSlices(text) {
  let h = SEED;
  let length = 0;
  for (const piece of typeof text === 'string' ? [text] : text) {
    for (let start = 0; start < piece.length; start += SLICE_UNITS) {
      if (length > 0) await nextTask();
      h = hashRange(h, piece, start, Math.min(start + SLICE_UNITS, piece.length));
      length += Math.min(SLICE_UNITS, piece.length - start);
    }
  }
  return hashText(h, length);
}
