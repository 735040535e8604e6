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

/** `contentHash`, a slice at a time between the page's other tasks: a long text blocks nothing. */
export async function contentHashInSlices(text) {
  let h = SEED;
  for (let start = 0; start < text.length; start += SLICE_UNITS) {
    if (start > 0) await nextTask();
    h = hashRange(h, text, start, Math.min(start + SLICE_UNITS, text.length));
  }
  return hashText(h, text.length);
}
