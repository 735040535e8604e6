// After an edit the Markdown parser reuses the old tree up to the last blank line before the edit
// (a block ending there may go on), which it looks for backwards one character at a time, each
// few hundred read from the document again: in a paragraph of a million characters that is the
// whole paragraph on every keystroke. Here that blank line is found first, by a search over the
// text as one block, and each reused fragment handed to the parser is cut just after it, so that
// the parser's own search stops at once and it reuses the very nodes it would have. What a search
// learns (a span without a blank line) is kept with the tree parsed and carried on through the
// fragments, so that the next keystroke searches only the few characters typed since.
import { Parser, TreeFragment } from '@lezer/common';

/** A line break, then a line holding only spaces, tabs and quote marks, as the parser reads a blank line. */
const BLANK_LINE = /\n[ \t\r>]*\n/g;
/** A character that no blank line holds between its line breaks. */
const NOT_IN_BLANK = /[^ \t\r>]/;
/** The characters before a fragment's end searched first; each further search reads four times more. */
const FIRST_WINDOW = 1024;

/**
 * The last blank line of `input` that starts at `from` or later and ends before `to`: { start,
 * end }, from its opening line break to after its closing one, or null. `clearTo` tells that no
 * whole blank line lies between `from` and it, so that the search stops before it once a
 * character there rules out a blank line reaching past it.
 */
export function lastBlankLine(input, from, to, clearTo = from) {
  if (clearTo >= to) return null;
  for (let size = FIRST_WINDOW; ; size *= 4) {
    const start = Math.max(from, to - size);
    const text = input.read(start, to);
    let last = null;
    BLANK_LINE.lastIndex = 0;
    for (let match; (match = BLANK_LINE.exec(text)); BLANK_LINE.lastIndex = match.index + 1) last = match;
    if (last) return { start: start + last.index, end: start + last.index + last[0].length };
    if (start === from || (start < clearTo && NOT_IN_BLANK.test(text.slice(0, clearTo - start)))) return null;
  }
}

/**
 * What is known of the text a tree was parsed from: spans { from, to } holding no whole blank
 * line, in its positions (those shorter than the first search dropped). Carried from tree to tree
 * through the fragments, which keep their text.
 */
const clearSpans = new WeakMap();

/** The spans of `fragment`'s tree known to hold no whole blank line, cut to it, in the positions of the text parsed. */
function inheritedSpans(fragment) {
  const spans = [];
  for (const span of clearSpans.get(fragment.tree) ?? []) {
    const from = Math.max(fragment.from, span.from - fragment.offset);
    const to = Math.min(fragment.to, span.to - fragment.offset);
    if (from < to) spans.push({ from, to });
  }
  return spans;
}

/**
 * `fragment` cut just after the blank line where the parser stops reusing it, as two fragments,
 * so that the parser's search in the first stops at once, and the second (where the parser
 * reuses nothing, and holds no whole blank line) still tells the nested languages' parse which
 * nodes it has seen; the spans of it known to hold no whole blank line go to `spans`.
 */
function cutAtBlankLine(fragment, input, spans) {
  const inherited = inheritedSpans(fragment);
  spans.push(...inherited);
  if (!fragment.openEnd) return [fragment];
  // Spans are not joined: a blank line may reach from one into another.
  const clearTo = inherited.reduce((reach, span) => (span.from === fragment.from ? Math.max(reach, span.to) : reach), fragment.from);
  const blank = lastBlankLine(input, fragment.from, fragment.to, clearTo);
  spans.push({ from: blank ? blank.start + 1 : fragment.from, to: fragment.to });
  // Without a blank line the parser reuses nothing of it: one character keeps that answer.
  const cut = blank ? blank.end : fragment.from + 1;
  if (cut >= fragment.to) return [fragment];
  const { tree, offset } = fragment;
  return [new TreeFragment(fragment.from, cut, tree, offset, fragment.openStart, true), new TreeFragment(cut, fragment.to, tree, offset, true, true)];
}

/**
 * `spans` without those lying inside another, in document order. Each keystroke in a long
 * paragraph learns a span holding the ones it inherited: kept all, they grew with every key.
 */
export function outermostSpans(spans) {
  const sorted = [...spans].sort((a, b) => a.from - b.from || b.to - a.to);
  const kept = [];
  let reach = -Infinity;
  for (const span of sorted) {
    if (span.to <= reach) continue;
    kept.push(span);
    reach = span.to;
  }
  return kept;
}

/** A parse that keeps, with the tree it gives, the spans of its text known to hold no whole blank line. */
class RecordedParse {
  constructor(parse, spans) {
    this.parse = parse;
    this.spans = spans;
  }

  advance() {
    const tree = this.parse.advance();
    if (tree) clearSpans.set(tree, this.spans);
    return tree;
  }

  get parsedPos() {
    return this.parse.parsedPos;
  }

  stopAt(pos) {
    this.parse.stopAt(pos);
  }

  get stoppedAt() {
    return this.parse.stoppedAt;
  }
}

/** A Markdown parser that hands `markdownParser` its reused fragments cut at their last blank line. */
class QuickFragmentEnds extends Parser {
  constructor(markdownParser) {
    super();
    this.markdownParser = markdownParser;
    this.nodeSet = markdownParser.nodeSet;
  }

  createParse(input, fragments, ranges) {
    const spans = [];
    const ended = fragments.flatMap((fragment) => cutAtBlankLine(fragment, input, spans));
    return new RecordedParse(this.markdownParser.createParse(input, ended, ranges), outermostSpans(spans.filter((span) => span.to - span.from > FIRST_WINDOW)));
  }

  /** The same parser configured further, as `MarkdownParser.configure` does. */
  configure(spec) {
    return new QuickFragmentEnds(this.markdownParser.configure(spec));
  }
}

/** `markdownParser` (a `MarkdownParser`) handed its reused fragments cut where it stops reusing them. */
export function quickFragmentEnds(markdownParser) {
  return new QuickFragmentEnds(markdownParser);
}
