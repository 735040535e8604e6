// Wikilinks and tags marked on the raw text of each line outside the rendered blocks.

/** "[[target]]" or "[[target|alias]]" as the editor marks it; use with matchAll. */
export const EDITOR_WIKILINK_RE = /\[\[([^\]\n|]+)(?:\|([^\]\n]+))?\]\]/g;

/** "#tag" at a line start or after whitespace or "(", digits alone included; use with matchAll. */
export const EDITOR_TAG_RE = /(?<=^|[\s(])#[\p{L}\p{N}_\-/]+/gu;

/** The matches of the global `re` (none of them empty) in `text` that start from `first` to `last`. */
function* matchesIn(re, text, first, last) {
  re.lastIndex = first;
  for (let match = re.exec(text); match && match.index <= last; match = re.exec(text)) yield match;
}

const WIKILINK_SCAN = new RegExp(EDITOR_WIKILINK_RE);
const TAG_SCAN = new RegExp(EDITOR_TAG_RE);

function addWikilinks(text, from, first, last, caretLine, out) {
  for (const match of matchesIn(WIKILINK_SCAN, text, first, last)) {
    const start = from + match.index;
    const end = start + match[0].length;
    out.mark(start, end, 'cm-lp-wikilink');
    if (caretLine) continue;
    out.hide(start, match[2] === undefined ? start + 2 : start + 3 + match[1].length);
    out.hide(end - 2, end);
  }
}

function addTags(text, from, first, last, out) {
  for (const match of matchesIn(TAG_SCAN, text, first, last)) {
    out.mark(from + match.index, from + match.index + match[0].length, 'cm-lp-tag');
  }
}

/**
 * Adds the wikilink and tag marks that start from `from` to `to` on the lines that no rendered
 * block covers: `from` and `to` are line ends or places that no wikilink or tag crosses.
 */
export function addLinkAndTagMarks(state, from, to, rendered, out) {
  const { doc } = state;
  let n = doc.lineAt(from).number;
  let pos = doc.line(n).from;
  let block = 0;
  for (const iter = doc.iterLines(n, doc.lineAt(to).number + 1); !iter.next().done; n += 1) {
    const text = iter.value;
    const start = pos;
    pos += text.length + 1;
    while (block < rendered.length && rendered[block].to < start) block += 1;
    if (block < rendered.length && rendered[block].from <= start) continue;
    const first = Math.max(0, from - start);
    const last = Math.min(text.length, to - start);
    if (text.includes('[[', first)) addWikilinks(text, start, first, last, out.caretLines.has(n), out);
    if (text.includes('#', first)) addTags(text, start, first, last, out);
  }
}
