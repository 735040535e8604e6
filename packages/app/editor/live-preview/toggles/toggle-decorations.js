// Toggle blocks in the editor: a chevron before the title, the body folded while the toggle is closed.
import { isToggleOpen } from './toggle-open-state.js';
import { ToggleChevronWidget } from './toggle-chevron-widget.js';
import { TOGGLE_HEAD_RE } from './toggle-pairs.js';

/**
 * Adds the decorations of the toggle pairs to `out` and answers the folded ranges. A chevron of
 * `chevrons` (by position) that shows the same state is kept, so that its DOM stays as the text moves.
 */
export function addToggleDecorations(state, pairs, out, chevrons = new Map()) {
  const { doc } = state;
  const folded = [];
  for (const pair of pairs) {
    const head = doc.lineAt(pair.head);
    const close = doc.lineAt(pair.close);
    const lastFold = folded[folded.length - 1];
    if (lastFold && head.from >= lastFold.from && head.from <= lastFold.to) continue;
    const open = isToggleOpen(state, head.from);
    out.lineClass(head.from, open ? 'cm-lp-toggle-head is-open' : 'cm-lp-toggle-head');
    if (!out.caretLines.has(head.number)) {
      const match = TOGGLE_HEAD_RE.exec(head.text);
      const from = head.from + match[1].length;
      const kept = chevrons.get(from);
      out.replace(from, head.from + match[0].length, kept?.open === open ? kept : new ToggleChevronWidget(open, head.from));
    }
    const bodyFrom = doc.line(head.number + 1).from;
    if (!open && !out.touchesCaret(bodyFrom, close.to)) {
      out.block(bodyFrom, close.to);
      folded.push({ from: bodyFrom, to: close.to });
      continue;
    }
    for (let n = head.number + 1; n < close.number; n += 1) out.lineClass(doc.line(n).from, 'cm-lp-toggle-body');
    if (!out.caretLines.has(close.number)) out.block(close.from, close.to);
  }
  return folded;
}
