/**
 * Whether a one-line text surely fits a width, from an upper bound of each character's advance in
 * the interface's fonts and their usual fallbacks, bold included. A text that fits needs no clip
 * for an ellipsis: each clip splits the page's paint into more pieces to composite at every frame,
 * and a board shows hundreds of short labels.
 */
const NARROW = new Set(" .,:;'!|ijlI-");
const SMALL = new Set('abcdefghknopqrstuvxyz0123456789àâäçéèêëîïôöùûüÿ');
const WIDE = new Set('mwMW@%&—…æœÆŒ');
const LAST_LATIN = '\u024f';

/** The widest advance of a character, in em. */
const advance = (ch) => {
  if (NARROW.has(ch)) return 0.45;
  if (SMALL.has(ch)) return 0.75;
  if (WIDE.has(ch)) return 1.25;
  return ch <= LAST_LATIN ? 0.9 : 1.5;
};

export function fitsOnOneLine(text, fontPx, widthPx) {
  if (typeof text !== 'string') return false;
  let width = 0;
  for (const ch of text) {
    width += advance(ch) * fontPx;
    if (width > widthPx) return false;
  }
  return true;
}

/** The class names of a one-line text box: `name`, with "fits-line" when the text surely fits its width. */
export const oneLineClass = (name, text, fontPx, widthPx) => (fitsOnOneLine(text, fontPx, widthPx) ? `${name} fits-line` : name);
