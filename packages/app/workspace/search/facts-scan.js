/**
 * The tags and link targets of a long text read a part at a time, with the same result as
 * `extractTags` and `extractWikiLinks` over the whole: fences are followed from part to part, and
 * the rest (inline code, tags, links), which never runs past a line, is read a run of whole lines
 * at a time.
 */
import { FENCE, stripInlineCode } from './code-spans.js';
import { collectTags } from './tags.js';
import { collectWikiLinks } from './wikilinks.js';

// Code units of text one step reads: a few milliseconds.
export const FACTS_SCAN_UNITS = 1 << 18;

const BACKQUOTE = 96;

/**
 * A scan of `text` (a string, or its pieces in order): `step()` reads the next part and returns
 * whether any is left; `facts()` gives { tags, links } once no part is left.
 */
export function factsScan(text, units = FACTS_SCAN_UNITS) {
  const pieces = typeof text === 'string' ? [text] : text;
  const tags = new Set();
  const links = new Set();
  let piece = 0;
  let at = 0;
  let inFence = false;
  // The backquotes that ended the last part, read with the next, so that a fence's three are
  // never cut apart; and the start of the line the last part ended in, its fences blanked.
  let backquotes = '';
  let carry = '';

  const read = (plainLines) => {
    const plain = stripInlineCode(plainLines);
    collectTags(plain, tags);
    collectWikiLinks(plain, links);
  };

  // The part with each fence (from its opening to its closing backquotes, or to the end of the
  // text) made one blank.
  const blankFences = (part) => {
    const kept = [];
    for (let i = 0; i < part.length; ) {
      const next = part.indexOf(FENCE, i);
      if (inFence) {
        if (next === -1) break;
        inFence = false;
      } else {
        kept.push(next === -1 ? part.slice(i) : `${part.slice(i, next)} `);
        if (next === -1) break;
        inFence = true;
      }
      i = next + FENCE.length;
    }
    return kept.join('');
  };

  // The next part of the text, or null once all was read.
  const nextPart = () => {
    while (piece < pieces.length && at >= pieces[piece].length) {
      piece += 1;
      at = 0;
    }
    if (piece >= pieces.length) return null;
    const source = pieces[piece];
    const end = Math.min(at + units, source.length);
    const part = at === 0 && end === source.length ? source : source.slice(at, end);
    at = end;
    return part;
  };

  return {
    step() {
      const next = nextPart();
      let part = backquotes + (next ?? '');
      backquotes = '';
      if (next !== null) {
        let cut = part.length;
        while (cut > 0 && part.charCodeAt(cut - 1) === BACKQUOTE) cut -= 1;
        backquotes = part.slice(cut);
        part = part.slice(0, cut);
      }
      const plain = carry + blankFences(part);
      if (next === null) {
        carry = '';
        read(plain);
        return false;
      }
      const lineEnd = plain.lastIndexOf('\n') + 1;
      carry = plain.slice(lineEnd);
      if (lineEnd > 0) read(plain.slice(0, lineEnd));
      return true;
    },
    facts: () => ({ tags: [...tags], links: [...links] }),
  };
}
