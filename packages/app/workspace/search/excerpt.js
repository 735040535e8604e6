/** One-line plain-text excerpts of a note's Markdown for lists, previews and backlinks. */
import { stripCode } from './code-spans.js';
import { frontMatterLength, stripFrontMatter } from '../notes/frontmatter.js';
import { HEADING_RE } from './outline.js';
import { boundaryAtOrAfter, boundaryAtOrBefore } from '../document/text-boundary.js';
import { WIKILINK_RE } from './wikilinks.js';

export const EXCERPT_LENGTH = 160;
export const SNIPPET_RADIUS = 80;
const ELLIPSIS = '…';

const MARK_RE = /[*_>`~]/g;
// One left-to-right scan: an image goes whole, a link keeps its text, marks go.
const INLINE_MARKUP_RE = /!\[[^\]]*\]\([^)]*\)|\[([^\]]*)\]\([^)]*\)|[*_>`~]/g;
const WHITESPACE_RUN_RE = /\s+/g;

const collapse = (s) => s.replace(WHITESPACE_RUN_RE, ' ').trim();

// A long text's excerpt is worked out from its head, made longer until it gives more than the
// excerpt needs: a head of this many UTF-16 units first.
const HEAD_UNITS = 1 << 16;

// The excerpt as a head of the body shorter than the body gives it; null when it takes the body.
function excerptOfHeads(body, max) {
  for (let head = Math.max(HEAD_UNITS, 4 * max); head < body.length; head *= 4) {
    const plain = plainText(body.slice(0, head));
    // Well past the excerpt: only a construct cut at the head's end, far behind, reads otherwise
    // (a single image or link longer than the head aside). A head whose code runs on gives too
    // little and is made longer.
    if (plain.length > 2 * max + ELLIPSIS.length) return cut(plain, max);
  }
  return null;
}

/** The note's body as one line of plain text, cut to `max` UTF-16 units plus "…". */
export function plainExcerpt(text, max = EXCERPT_LENGTH) {
  const body = stripFrontMatter(text);
  return excerptOfHeads(body, max) ?? cut(plainText(body), max);
}

/**
 * `plainExcerpt` of a text that starts with `head`, when the head alone tells it (it holds the
 * front matter whole and enough plain text); null otherwise.
 */
export function plainExcerptOfHead(head, max = EXCERPT_LENGTH) {
  const matter = frontMatterLength(head);
  if (head.startsWith('---') && (matter === 0 || matter >= head.length)) return null;
  return excerptOfHeads(head.slice(matter), max);
}

/**
 * An excerpt cut to `max` UTF-16 units plus "…": the same as `plainExcerpt(text, max)` when
 * `excerpt` is `plainExcerpt(text)` at a greater length.
 */
export function shorterExcerpt(excerpt, max) {
  return cut(excerpt, max);
}

function cut(plain, max) {
  if (plain.length <= max) return plain;
  return plain.slice(0, boundaryAtOrBefore(plain, Math.max(0, max))) + ELLIPSIS;
}

// The body's plain text, its front matter already gone.
function plainText(body) {
  return collapse(
    stripCode(body)
      .replace(HEADING_RE, '$2')
      .replace(WIKILINK_RE, (_, target) => target)
      .replace(INLINE_MARKUP_RE, (_, linkText) => (linkText === undefined ? '' : linkText.replace(MARK_RE, ''))),
  );
}

const escapeRegExp = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * The raw text around the first case-insensitive occurrence of `needle`, `radius` units on each
 * side, on one line, with "…" where cut; the plain excerpt when the needle does not occur.
 */
export function matchSnippet(text, needle, radius = SNIPPET_RADIUS) {
  const source = String(text ?? '');
  // Matched on the text itself: lower-casing can change lengths and shift positions.
  const match = new RegExp(escapeRegExp(String(needle ?? '')), 'iu').exec(source);
  if (!match) return plainExcerpt(source);
  const start = boundaryAtOrAfter(source, Math.max(0, match.index - radius));
  const end = boundaryAtOrBefore(source, Math.min(source.length, match.index + match[0].length + radius));
  const body = collapse(source.slice(start, end));
  return (start > 0 ? ELLIPSIS : '') + body + (end < source.length ? ELLIPSIS : '');
}
