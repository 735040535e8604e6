// The parsed pieces of long paragraphs, found again by the text they start with.

/** The characters of a piece's start by which it is looked up: enough to tell apart pieces of repetitive text. */
const KEY_LENGTH = 256;
/** Pieces kept under one start (a piece typed into keeps its start). */
const VERSIONS = 16;

/** A copy of a string that holds no reference to the larger string it may have been sliced from. */
function detached(text) {
  return JSON.parse(JSON.stringify(text));
}

const isSpace = (code) => code === 32 || code === 10 || code === 9 || code === 13;

function matches(entry, text, from) {
  const end = from + entry.text.length;
  if (entry.rest ? end !== text.length : end >= text.length || isSpace(text.charCodeAt(end))) return false;
  // Equality of a slice compares the characters as a block; `startsWith` reads them one by one.
  return text.slice(from, end) === entry.text;
}

function takeFrom(map, key, text, from) {
  const entries = map.get(key);
  if (!entries) return undefined;
  for (let i = entries.length - 1; i >= 0; i -= 1) if (matches(entries[i], text, from)) return entries[i];
  return undefined;
}

/**
 * Pieces by their text: `find` answers a stored piece that the text holds at a position and that
 * ends where the piece ended when stored (before the same character, or at the end for the rest
 * of a paragraph). Keeps what was recently stored, up to about `limit` characters: when the recent
 * entries pass it they become the older ones and the older ones are dropped; one found among the
 * older ones becomes recent again.
 */
export class PieceCache {
  constructor(limit) {
    this.limit = limit;
    this.recent = new Map();
    this.older = new Map();
    this.size = 0;
  }

  find(text, from) {
    const key = text.slice(from, from + KEY_LENGTH);
    const found = takeFrom(this.recent, key, text, from);
    if (found) return found;
    const old = takeFrom(this.older, key, text, from);
    if (old) this.store(key, old);
    return old;
  }

  /** Stores `entry` ({ text, rest, ... }), the piece of `text` at `from`. */
  add(entry) {
    const stored = { ...entry, text: detached(entry.text) };
    this.store(stored.text.slice(0, KEY_LENGTH), stored);
    return stored;
  }

  store(key, entry) {
    const entries = this.recent.get(key);
    if (entries) {
      if (entries.length >= VERSIONS) entries.shift();
      entries.push(entry);
    } else this.recent.set(key, [entry]);
    this.size += entry.text.length;
    if (this.size > this.limit) {
      this.older = this.recent;
      this.recent = new Map();
      this.size = 0;
    }
  }
}
