// Toggle blocks in the editor: ":::toggle Title" lines paired with ":::" lines, folded while closed.
import { isToggleOpen } from './toggle-open-state.js';
import { ToggleChevronWidget } from './toggle-chevron-widget.js';

/** A toggle head line: optional indentation, ":::toggle", then whitespace or the line end. */
export const TOGGLE_HEAD_RE = /^(\s*):::toggle(?:\s+|$)/;

const TOGGLE_CLOSE = ':::';

/** Pairs each ":::" line with the innermost open head line before it, in the order of the heads. */
function togglePairs(doc, firstLine) {
  const open = [];
  const pairs = [];
  let n = firstLine;
  let pos = n <= doc.lines ? doc.line(n).from : doc.length + 1;
  for (const iter = doc.iterLines(n); !iter.next().done; n += 1) {
    const text = iter.value;
    const from = pos;
    pos += text.length + 1;
    if (!text.includes(TOGGLE_CLOSE)) continue;
    if (TOGGLE_HEAD_RE.test(text)) open.push({ n, from, text });
    else if (text.trim() === TOGGLE_CLOSE && open.length > 0) {
      pairs.push({ head: open.pop(), close: { n, from, to: from + text.length } });
    }
  }
  return pairs.sort((a, b) => a.head.n - b.head.n);
}

/** Adds the decorations of the toggles after the body start to `out` and answers the folded ranges. */
export function addToggleDecorations(state, bodyStart, out) {
  const { doc } = state;
  const folded = [];
  const firstLine = bodyStart > 0 ? doc.lineAt(bodyStart).number + 1 : 1;
  for (const { head, close } of togglePairs(doc, firstLine)) {
    const lastFold = folded[folded.length - 1];
    if (lastFold && head.from >= lastFold.from && head.from <= lastFold.to) continue;
    const open = isToggleOpen(state, head.from);
    out.lineClass(head.from, open ? 'cm-lp-toggle-head is-open' : 'cm-lp-toggle-head');
    if (!out.caretLines.has(head.n)) {
      const match = TOGGLE_HEAD_RE.exec(head.text);
      out.replace(head.from + match[1].length, head.from + match[0].length, new ToggleChevronWidget(open, head.from));
    }
    const bodyFrom = doc.line(head.n + 1).from;
    if (!open && !out.touchesCaret(bodyFrom, close.to)) {
      out.block(bodyFrom, close.to);
      folded.push({ from: bodyFrom, to: close.to });
      continue;
    }
    for (let n = head.n + 1; n < close.n; n += 1) out.lineClass(doc.line(n).from, 'cm-lp-toggle-body');
    if (!out.caretLines.has(close.n)) out.block(close.from, close.to);
  }
  return folded;
}
