// The markup that the live preview hides off the caret lines, around a position: the pieces of
// links, wikilinks and marks around the text they show, and the marks that open headings, quotes,
// bullets and tasks.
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

/** Whether a mark that opens a line stays shown off the caret lines: an ordered list's number does. */
function shownMark(node) {
  return node.name === 'ListMark' && node.parent?.parent?.name !== 'BulletList';
}

const PREFIX_MARKS = new Set(['HeaderMark', 'QuoteMark', 'ListMark', 'TaskMarker']);

/**
 * The marks that open `line` off the caret lines, each with the space after it (heading and quote
 * marks, bullets, task boxes): `to` is where the text starts, `from` where the marks that are
 * hidden or drawn as one widget start; both are the line's start when it has none.
 */
export function blockPrefix(state, line) {
  const tree = syntaxTree(state);
  const { doc } = state;
  let from = line.from;
  let end = line.from;
  for (;;) {
    let at = end;
    while (at < line.to && /[ \t]/.test(doc.sliceString(at, at + 1))) at += 1;
    const node = tree.resolveInner(at, 1);
    if (node.from !== at || !PREFIX_MARKS.has(node.name)) return { from, to: end };
    const next = node.to + (doc.sliceString(node.to, node.to + 1) === ' ' ? 1 : 0);
    if (shownMark(node)) from = next;
    else if (at > end) from = at;
    end = next;
  }
}

/** Whether `pos` lies strictly inside markup that the preview hides while its line is not revealed. */
export function insideHiddenMarkup(state, pos) {
  const line = state.doc.lineAt(pos);
  const prefix = blockPrefix(state, line);
  if (pos > prefix.from && pos < prefix.to) return true;
  return constructsAround(state, line, pos).some(
    (c) => (pos > c.from && pos < c.textFrom) || (pos > c.textTo && pos < c.to),
  );
}
