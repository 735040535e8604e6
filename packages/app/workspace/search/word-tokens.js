/**
 * The index's tokenizer: the same words, in the same order, as MiniSearch's default one
 * (`text.split(/[\n\r\p{Z}\p{P}]+/u)`, an empty word where a separator begins or ends the text),
 * read in one pass over the code units. A word met again is the string sliced at its first
 * occurrence: indexing a note makes one string per distinct word instead of one per occurrence.
 */
import { separatorAt, surrogatePairAt } from './word-separators.js';

// The length in code units of the code point at `i` (1 or 2), negative when it is a separator.
function codePointAt(text, i) {
  const separator = separatorAt(text, i);
  if (separator > 0) return -separator;
  return surrogatePairAt(text, i) ? 2 : 1;
}

// An open-addressing table of the distinct words of the text being split, kept between calls:
// a slot is in use when its stamp is the current call's. One grown by a long text is not kept.
const SLOTS = 1024;
const KEPT_SLOTS = 16_384;
let slots = new Int32Array(SLOTS);
let stamps = new Int32Array(SLOTS);
let stamp = 0;

function nextStamp() {
  if (slots.length > KEPT_SLOTS) {
    slots = new Int32Array(SLOTS);
    stamps = new Int32Array(SLOTS);
    stamp = 0;
  }
  if (stamp === 0x7fffffff) {
    stamps.fill(0);
    stamp = 0;
  }
  stamp += 1;
}

function hashOf(text, start, end) {
  let hash = 0x811c9dc5;
  for (let i = start; i < end; i += 1) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  return hash;
}

function grow(words) {
  const size = slots.length * 2;
  slots = new Int32Array(size);
  stamps = new Int32Array(size);
  stamp = 1;
  const mask = size - 1;
  words.forEach((word, w) => {
    let slot = hashOf(word, 0, word.length) & mask;
    while (stamps[slot] === stamp) slot = (slot + 1) & mask;
    stamps[slot] = stamp;
    slots[slot] = w;
  });
}

/** The words of `text` as the library's default tokenizer gives them. */
export function wordTokens(text) {
  const tokens = [];
  const words = [];
  const length = text.length;
  nextStamp();
  let i = 0;
  // Before the first word: an empty one when the text begins with a separator (or is empty).
  let step = length > 0 ? codePointAt(text, 0) : -1;
  if (step < 0) {
    tokens.push('');
    if (length === 0) return tokens;
    while (i < length && (step = codePointAt(text, i)) < 0) i -= step;
    if (i === length) tokens.push('');
  }
  while (i < length) {
    const start = i;
    let hash = 0x811c9dc5;
    while (i < length && (step = codePointAt(text, i)) > 0) {
      hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
      if (step === 2) hash = Math.imul(hash ^ text.charCodeAt(i + 1), 0x01000193);
      i += step;
    }
    tokens.push(wordAt(text, start, i, hash, words));
    if (i === length) return tokens;
    while (i < length && (step = codePointAt(text, i)) < 0) i -= step;
    // A separator ends the text: an empty word after it.
    if (i === length) tokens.push('');
  }
  return tokens;
}

// The distinct word text[start, end), sliced on its first occurrence.
function wordAt(text, start, end, hash, words) {
  const mask = slots.length - 1;
  const length = end - start;
  let slot = hash & mask;
  while (stamps[slot] === stamp) {
    const word = words[slots[slot]];
    if (word.length === length && text.startsWith(word, start)) return word;
    slot = (slot + 1) & mask;
  }
  const word = text.slice(start, end);
  stamps[slot] = stamp;
  slots[slot] = words.length;
  words.push(word);
  if (words.length * 2 > slots.length) grow(words);
  return word;
}
