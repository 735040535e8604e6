/** #tags in a note's text. */
import { stripCode } from './code-spans.js';

// The character before the "#" (a blank or "(") belongs to the match, not to the tag.
export const TAG_RE = /(?:^|[\s(])#([\p{L}\p{N}_-]+(?:\/[\p{L}\p{N}_-]+)*)/gmu;

const DIGITS_ONLY_RE = /^\p{Nd}+$/u;

/** Adds to `seen` the tags of a text whose code is blanked already; a tag never runs past a line. */
export function collectTags(plain, seen) {
  for (const match of plain.matchAll(TAG_RE)) {
    if (!DIGITS_ONLY_RE.test(match[1])) seen.add(match[1]);
  }
}

/** The distinct tags outside code, letter case kept, in first-seen order. */
export function extractTags(text) {
  const seen = new Set();
  collectTags(stripCode(text), seen);
  return [...seen];
}
