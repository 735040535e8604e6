/** Where a text may be cut without splitting a character (surrogate pair, emoji sequence). */

// Graphemes longer than this are not worth keeping whole (stacked combining marks).
const WINDOW = 64;

const segmenter = typeof Intl !== 'undefined' && Intl.Segmenter ? new Intl.Segmenter(undefined, { granularity: 'grapheme' }) : null;

const isLow = (c) => c >= 0xdc00 && c <= 0xdfff;
const isHigh = (c) => c >= 0xd800 && c <= 0xdbff;

// [start, end) of the grapheme that straddles `index`, or null when `index` is a boundary.
function straddling(text, index) {
  if (index <= 0 || index >= text.length) return null;
  if (!segmenter) {
    return isHigh(text.charCodeAt(index - 1)) && isLow(text.charCodeAt(index)) ? [index - 1, index + 1] : null;
  }
  const from = Math.max(0, index - WINDOW);
  const piece = segmenter.segment(text.slice(from, Math.min(text.length, index + WINDOW))).containing(index - from);
  if (!piece || from + piece.index === index) return null;
  return [from + piece.index, from + piece.index + piece.segment.length];
}

/** The last cut position at or before `index`. */
export function boundaryAtOrBefore(text, index) {
  const around = straddling(text, index);
  return around ? around[0] : index;
}

/** The first cut position at or after `index`. */
export function boundaryAtOrAfter(text, index) {
  const around = straddling(text, index);
  return around ? around[1] : index;
}

/**
 * The end of the piece of `text` that starts at `start` and holds at most `units` code units
 * (one more when a pair would be halved at the start), never between the two halves of a pair.
 */
export function pairSafeEnd(text, start, units) {
  let end = Math.min(start + units, text.length);
  if (end < text.length && isHigh(text.charCodeAt(end - 1)) && isLow(text.charCodeAt(end))) end += end - 1 > start ? -1 : 1;
  return end;
}
