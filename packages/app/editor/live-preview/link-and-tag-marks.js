// Wikilinks and tags marked on the raw text of each line outside the rendered blocks.

/** "[[target]]" or "[[target|alias]]" as the editor marks it; use with matchAll. */
export const EDITOR_WIKILINK_RE = /\[\[([^\]\n|]+)(?:\|([^\]\n]+))?\]\]/g;

/** "#tag" at a line start or after whitespace or "(", digits alone included; use with matchAll. */
export const EDITOR_TAG_RE = /(?<=^|[\s(])#[\p{L}\p{N}_\-/]+/gu;

function addWikilinks(text, from, caretLine, out) {
  for (const match of text.matchAll(EDITOR_WIKILINK_RE)) {
    const start = from + match.index;
    const end = start + match[0].length;
    out.mark(start, end, 'cm-lp-wikilink');
    if (caretLine) continue;
    out.hide(start, match[2] === undefined ? start + 2 : start + 3 + match[1].length);
    out.hide(end - 2, end);
  }
}

function addTags(text, from, out) {
  for (const match of text.matchAll(EDITOR_TAG_RE)) {
    out.mark(from + match.index, from + match.index + match[0].length, 'cm-lp-tag');
  }
}

/** Adds the wikilink and tag marks of the lines from `from` to `to` that no rendered block covers. */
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
    if (text.includes('[[')) addWikilinks(text, start, out.caretLines.has(n), out);
    if (text.includes('#')) addTags(text, start, out);
  }
}
