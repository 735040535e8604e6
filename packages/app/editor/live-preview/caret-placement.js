// Where a click or a key puts the caret on a line whose syntax the live preview hides: at the
// edges of what the user sees, never between the hidden pieces of a link, a wikilink or a mark.
import { cursorLineBoundaryBackward, cursorLineBoundaryLeft, selectLineBoundaryBackward, selectLineBoundaryLeft } from '@codemirror/commands';
import { EditorSelection, EditorState, Prec, Transaction } from '@codemirror/state';
import { keymap } from '@codemirror/view';
import { livePreviewField } from './live-preview-field.js';
import { blockPrefix, constructsAround } from './markup-zones.js';
import { revealedLines } from './revealed-lines.js';

/** The replaced ranges that stay within `line`, in order, each with whether it hides text without a widget. */
function rangesOn(atomic, line) {
  const ranges = [];
  atomic.between(line.from, line.to, (from, to, value) => {
    if (to > from && from >= line.from && to <= line.to) ranges.push({ from, to, hidden: !value.spec.widget });
  });
  return ranges.sort((a, b) => a.from - b.from);
}

/** Whether every position from `pos` to the line's end lies under hidden ranges of `ranges`. */
function hiddenToEnd(ranges, line, pos) {
  let reached = pos;
  for (const range of ranges) {
    if (range.from > reached) break;
    if (range.hidden) reached = Math.max(reached, range.to);
  }
  return reached >= line.to;
}

/** The run of adjacent ranges of `ranges` that holds `pos` strictly inside, or null. */
function runAround(ranges, pos) {
  const runs = [];
  for (const { from, to } of ranges) {
    const last = runs[runs.length - 1];
    if (last && from <= last.to) last.to = Math.max(last.to, to);
    else runs.push({ from, to });
  }
  return runs.find((run) => run.from < pos && pos < run.to) ?? null;
}

/**
 * The position for `pos`, a place on a hidden `line` given by a click (`pointer`) or a key moving
 * `forward` or back; `other` is the other end of a selection, or null for a caret.
 */
function placeOnHiddenLine(state, atomic, line, pos, { pointer, forward, other, boundary }) {
  const caret = other === null;
  const ranges = rangesOn(atomic, line);
  if (caret && pos < line.to && hiddenToEnd(ranges, line, pos)) return line.to;
  // Text typed at the start of a heading, a quote, a bullet or a task goes after its hidden marks, into it.
  const prefix = blockPrefix(state, line);
  if (pos < prefix.to && (caret || boundary ? pos >= prefix.from : pos > prefix.from)) return prefix.to;
  let placed = pos;
  for (const c of constructsAround(state, line, pos)) {
    // A click keeps a selection's end by the text when its other end lies in that text.
    const inner = pointer ? other !== null && other >= c.textFrom && other <= c.textTo : !forward;
    if (placed > c.textTo && placed < c.to) placed = inner ? c.textTo : c.to;
    else if (placed > c.from && placed < c.textFrom) placed = (pointer ? inner : forward) ? c.textFrom : c.from;
  }
  const run = runAround(ranges, placed);
  if (!run) return placed;
  if (run.from === line.from) return run.to;
  if (pointer) return placed - run.from < run.to - placed ? run.from : run.to;
  return forward ? run.to : run.from;
}

const PLACED_EVENTS = new Set(['select', 'select.pointer']);

// Set while a line-boundary command runs: the selection it dispatches is filtered synchronously.
let boundaryMotion = false;

const byLineBoundary = (command) => (view) => {
  boundaryMotion = true;
  try {
    return command(view);
  } finally {
    boundaryMotion = false;
  }
};

/** Home and its selecting form, marked as line-boundary motion for the filter below. */
export const lineBoundaryKeys = Prec.high(
  keymap.of([
    { key: 'Home', run: byLineBoundary(cursorLineBoundaryBackward), shift: byLineBoundary(selectLineBoundaryBackward), preventDefault: true },
    { mac: 'Mod-ArrowLeft', run: byLineBoundary(cursorLineBoundaryLeft), shift: byLineBoundary(selectLineBoundaryLeft), preventDefault: true },
  ]),
);

/**
 * Moves the ends of a selection that a click or a key put on a line whose syntax was hidden out of
 * the hidden markup, so that what is typed lands where the caret is drawn.
 */
export const caretPlacement = EditorState.transactionFilter.of((tr) => {
  if (tr.docChanged || !tr.selection || !PLACED_EVENTS.has(tr.annotation(Transaction.userEvent))) return tr;
  const { startState } = tr;
  const preview = startState.field(livePreviewField, false);
  if (!preview) return tr;
  const { doc } = startState;
  const revealed = revealedLines(startState);
  const { atomic } = preview;
  const pointer = tr.isUserEvent('select.pointer');
  const boundary = boundaryMotion;
  const before = startState.selection;
  // A line without a caret after the move hides its markup, though a caret showed it before.
  const caretLines = new Set(tr.selection.ranges.filter((r) => r.empty).map((r) => doc.lineAt(r.head).number));
  let changed = false;
  const ranges = tr.selection.ranges.map((range, i) => {
    const old = before.ranges.length === tr.selection.ranges.length ? before.ranges[i] : before.main;
    const place = (pos, oldPos, other) => {
      if (pos === oldPos) return pos;
      const line = doc.lineAt(pos);
      const hidesNow = boundary && other !== null && !caretLines.has(line.number);
      if (revealed.has(line.number) && !hidesNow) return pos;
      const forward = pos >= old.head || doc.lineAt(old.head).number !== line.number;
      const placed = placeOnHiddenLine(startState, atomic, line, pos, { pointer, forward, other, boundary });
      if (placed !== pos) changed = true;
      return placed;
    };
    if (range.empty) {
      const head = place(range.head, old.empty ? old.head : -1, null);
      return head === range.head ? range : EditorSelection.cursor(head);
    }
    const anchor = place(range.anchor, old.anchor, range.head);
    const head = place(range.head, old.head, anchor);
    return anchor === range.anchor && head === range.head ? range : EditorSelection.range(anchor, head);
  });
  if (!changed) return tr;
  return [tr, { selection: EditorSelection.create(ranges, tr.selection.mainIndex) }];
});
