/** Wikilinks in a note's text: [[target]] or [[target|alias]]. */
import { stripCode } from './code-spans.js';

export const WIKILINK_RE = /\[\[([^\]|\n]+)(?:\|([^\]\n]*))?\]\]/g;

const SURROUNDING_QUOTES_RE = /^["']+|["']+$/g;

// The target as written: trimmed, without surrounding quotes; may be empty.
function cleanLinkTarget(raw) {
  return raw.trim().replace(SURROUNDING_QUOTES_RE, '').trim();
}

/** The distinct link targets outside code, in first-seen order; blank targets name nothing. */
export function extractWikiLinks(text) {
  const seen = new Set();
  for (const match of stripCode(text).matchAll(WIKILINK_RE)) {
    const target = cleanLinkTarget(match[1]);
    if (target !== '') seen.add(target);
  }
  return [...seen];
}
