/** The word count of a note: its whole text, markup and front matter included. */

const WHITESPACE_RUN_RE = /\s+/;

/** 0 for a blank text, else the number of pieces between runs of whitespace. */
export function countWords(text) {
  const trimmed = String(text ?? '').trim();
  return trimmed === '' ? 0 : trimmed.split(WHITESPACE_RUN_RE).length;
}
