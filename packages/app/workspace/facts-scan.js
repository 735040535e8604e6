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

// Where a part that starts at `start` may end: never inside a run of backquotes, so that a fence's
// three backquotes are never cut (a run that fills the part is taken whole).
function partEnd(text, start, units) {
  let end = Math.min(start + units, text.length);
  const inRun = (at) => text.charCodeAt(at - 1) === BACKQUOTE && text.charCodeAt(at) === BACKQUOTE;
  while (end > start && end < text.length && inRun(end)) end -= 1;
  if (end === start) {
    end = Math.min(start + units, text.length);
    while (end < text.length && inRun(end)) end += 1;
  }
  return end;
}

/**
 * A scan of `text`: `step()` reads the next part and returns whether any is left; `facts()` gives
 * { tags, links } once no part is left.
 */
export function factsScan(text, units = FACTS_SCAN_UNITS) {
  const tags = new Set();
  const links = new Set();
  let at = 0;
  let inFence = false;
  // The start of the line the last part ended in, its fences already blanked.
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

  return {
    step() {
      if (at >= text.length) return false;
      const end = partEnd(text, at, units);
      const plain = carry + blankFences(text.slice(at, end));
      at = end;
      if (at >= text.length) {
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
