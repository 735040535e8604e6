// The markup that the live preview hides off the caret lines, around a position: the pieces of
// links, wikilinks and marks around the text they show, and the marks that open headings and quotes.
import { syntaxTree } from '@codemirror/language';
import { EDITOR_WIKILINK_RE } from './link-and-tag-marks.js';

/** Nodes whose first and last children are hidden marks around the text they show. */
const MARKED_NODES = new Set(['Link', 'Emphasis', 'StrongEmphasis', 'Strikethrough', 'InlineCode', 'Subscript', 'Superscript']);
/** How far from a position wikilinks around it are looked for. */
const WIKILINK_REACH = 1000;
const WIKILINK_SCAN = new RegExp(EDITOR_WIKILINK_RE);

/**
 * The constructs around `pos` as {from, to, textFrom, textTo}: the whole construct and the text it
 * shows, innermost first.
 */
export function constructsAround(state, line, pos) {
  const found = [];
  syntaxTree(state).iterate({
    from: pos,
    to: pos,
    enter(node) {
      if (!MARKED_NODES.has(node.name)) return undefined;
      const first = node.node.firstChild;
      const last = node.node.lastChild;
      if (!first || !last || first === last) return undefined;
      // An inline link shows the text between "[" and "]"; the preview hides its address.
      if (node.name === 'Link' && !node.node.getChild('URL')) return undefined;
      const closing = node.name === 'Link' ? node.node.getChildren('LinkMark')[1] : last;
      if (closing) found.push({ from: node.from, to: node.to, textFrom: first.to, textTo: closing.from });
      return undefined;
    },
  });
  const base = Math.max(line.from, pos - WIKILINK_REACH);
  const text = state.doc.sliceString(base, Math.min(line.to, pos + WIKILINK_REACH));
  for (const match of text.matchAll(WIKILINK_SCAN)) {
    const from = base + match.index;
    const to = from + match[0].length;
    if (from >= pos || to <= pos) continue;
    const textFrom = match[2] === undefined ? from + 2 : from + 3 + match[1].length;
    found.push({ from, to, textFrom, textTo: to - 2 });
  }
  return found.sort((a, b) => a.to - a.from - (b.to - b.from));
}

/** The end of the heading or quote marks that open `line` (with the space after each), or its start. */
export function blockPrefixEnd(state, line) {
  const tree = syntaxTree(state);
  let end = line.from;
  for (;;) {
    const node = tree.resolveInner(end, 1);
    if (node.from !== end || (node.name !== 'HeaderMark' && node.name !== 'QuoteMark')) return end;
    end = node.to + (state.doc.sliceString(node.to, node.to + 1) === ' ' ? 1 : 0);
  }
}

/** Whether `pos` lies strictly inside markup that the preview hides while its line is not revealed. */
export function insideHiddenMarkup(state, pos) {
  const line = state.doc.lineAt(pos);
  if (pos > line.from && pos < blockPrefixEnd(state, line)) return true;
  return constructsAround(state, line, pos).some(
    (c) => (pos > c.from && pos < c.textFrom) || (pos > c.textTo && pos < c.to),
  );
}
