/** Wikilinks in a note's text: [[target]] or [[target|alias]]. */
import { stripCode } from './code-spans.js';

export const WIKILINK_RE = /\[\[([^\]|\n]+)(?:\|([^\]\n]*))?\]\]/g;

const SURROUNDING_QUOTES_RE = /^["']+|["']+$/g;

// The target as written: trimmed, without surrounding quotes; may be empty.
function cleanLinkTarget(raw) {
  return raw.trim().replace(SURROUNDING_QUOTES_RE, '').trim();
}

/** Adds to `seen` the link targets of a text whose code is blanked already; a link never runs past a line. */
export function collectWikiLinks(plain, seen) {
  for (const match of plain.matchAll(WIKILINK_RE)) {
    const target = cleanLinkTarget(match[1]);
    if (target !== '') seen.add(target);
  }
}

/** The distinct link targets outside code, in first-seen order; blank targets name nothing. */
export function extractWikiLinks(text) {
  const seen = new Set();
  collectWikiLinks(stripCode(text), seen);
  return [...seen];
}
