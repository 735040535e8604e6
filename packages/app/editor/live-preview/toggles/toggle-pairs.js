// Toggle blocks in the text: ":::toggle Title" head lines paired with ":::" closing lines.

/** A toggle head line: optional indentation, ":::toggle", then whitespace or the line end. */
export const TOGGLE_HEAD_RE = /^(\s*):::toggle(?:\s+|$)/;

const TOGGLE_MARK = ':::';

/**
 * Pairs each ":::" line from line `firstLine` on with the innermost open head line before it;
 * answers {head, close} line starts in the order of the heads. Lines in fenced code count too.
 */
export function findTogglePairs(doc, firstLine) {
  const open = [];
  const pairs = [];
  if (firstLine > doc.lines) return pairs;
  let pos = doc.line(firstLine).from;
  for (const iter = doc.iterLines(firstLine); !iter.next().done; ) {
    const text = iter.value;
    const from = pos;
    pos += text.length + 1;
    if (!text.includes(TOGGLE_MARK)) continue;
    if (TOGGLE_HEAD_RE.test(text)) open.push(from);
    else if (text.trim() === TOGGLE_MARK && open.length > 0) pairs.push({ head: open.pop(), close: from });
  }
  return pairs.sort((a, b) => a.head - b.head);
}

function linesHoldMark(doc, from, to) {
  const first = doc.lineAt(from);
  const last = to > first.to ? doc.lineAt(to) : first;
  return doc.sliceString(first.from, last.to).includes(TOGGLE_MARK);
}

/**
 * The pairs after a transaction, moved with the text; null when a changed line held or holds ":::"
 * before or after the change, so that the pairs must be found again.
 */
export function mapTogglePairs(pairs, tr) {
  if (!tr.docChanged) return pairs;
  let touched = false;
  tr.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    touched ||= linesHoldMark(tr.startState.doc, fromA, toA) || linesHoldMark(tr.state.doc, fromB, toB);
  });
  if (touched) return null;
  return pairs.map(({ head, close }) => ({ head: tr.changes.mapPos(head), close: tr.changes.mapPos(close) }));
}
