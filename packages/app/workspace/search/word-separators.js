/**
 * The characters at which the search library's default tokenizer splits words
 * (`/[\n\r\p{Z}\p{P}]+/u`), answered from tables filled as characters are met. The index's
 * tokenizer and the scan of notes not yet indexed both read words through these.
 */

const SEPARATOR = /^[\n\r\p{Z}\p{P}]$/u;

// Per UTF-16 code unit: 0 not yet known, 1 a separator, 2 a word character (a lone surrogate is
// part of a word, as in the default split).
const unitKinds = new Uint8Array(0x10000);
// Code points beyond the first plane, by whether they are separators.
const astralKinds = new Map();

/** Whether the code unit `c`, taken alone, is a separator. */
export function isSeparatorUnit(c) {
  let kind = unitKinds[c];
  if (kind === 0) {
    kind = (c < 0xd800 || c > 0xdfff) && SEPARATOR.test(String.fromCharCode(c)) ? 1 : 2;
    unitKinds[c] = kind;
  }
  return kind === 1;
}

function astralIsSeparator(codePoint) {
  let separator = astralKinds.get(codePoint);
  if (separator === undefined) {
    separator = SEPARATOR.test(String.fromCodePoint(codePoint));
    astralKinds.set(codePoint, separator);
  }
  return separator;
}

/** Whether a surrogate pair begins at `i` of `text`. */
export function surrogatePairAt(text, i) {
  const c = text.charCodeAt(i);
  if (c < 0xd800 || c > 0xdbff || i + 1 >= text.length) return false;
  const low = text.charCodeAt(i + 1);
  return low >= 0xdc00 && low <= 0xdfff;
}

/** The length in code units of the separator at `i` of `text`, 0 when a word character is there. */
export function separatorAt(text, i) {
  if (surrogatePairAt(text, i)) {
    const codePoint = (text.charCodeAt(i) - 0xd800) * 0x400 + text.charCodeAt(i + 1) - 0xdc00 + 0x10000;
    return astralIsSeparator(codePoint) ? 2 : 0;
  }
  return isSeparatorUnit(text.charCodeAt(i)) ? 1 : 0;
}
