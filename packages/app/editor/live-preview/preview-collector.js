// Gathers the decorations of one live-preview build: marks, line classes and replaced ranges.
import { Decoration } from '@codemirror/view';
import { mayCutAt } from './run-cuts.js';

const HIDDEN = Decoration.replace({});
const HIDDEN_BLOCK = Decoration.replace({ block: true });
const lineDecorations = new Map();
const markDecorations = new Map();

function cached(cache, className, make) {
  let decoration = cache.get(className);
  if (!decoration) {
    decoration = make({ class: className });
    cache.set(className, decoration);
  }
  return decoration;
}

/** Whether a range lies inside one of the sorted, disjoint folded ranges (covering one exactly does not count). */
function insideFold(from, to, folds) {
  let low = 0;
  let high = folds.length - 1;
  while (low <= high) {
    const mid = (low + high) >> 1;
    const fold = folds[mid];
    if (fold.to < from) low = mid + 1;
    else if (fold.from > from) high = mid - 1;
    else return to <= fold.to && !(from === fold.from && to === fold.to);
  }
  return false;
}

/**
 * `ranges` (replaced ranges within lines of `doc`) with each run of hidden ranges that overlap or
 * touch drawn as one: the editor draws every replaced range as an element between two buffer
 * images, all of no width, so a run drawn whole shows the same with fewer elements. No run is
 * joined where a long line may be decorated again piece by piece, so that a piece gives what a whole build gives.
 */
function joinHiddenRuns(doc, ranges) {
  const sorted = ranges.slice().sort((a, b) => a.from - b.from);
  const drawn = [];
  let line = null;
  for (const range of sorted) {
    const last = drawn[drawn.length - 1];
    if (range.value !== HIDDEN || !last || last.value !== HIDDEN || range.from > last.to) {
      drawn.push(range);
      continue;
    }
    if (!line || range.from > line.to) line = doc.lineAt(range.from);
    if (mayCutAt(doc, line, range.from)) drawn.push(range);
    else if (range.to > last.to) drawn[drawn.length - 1] = HIDDEN.range(last.from, range.to);
  }
  return drawn;
}

/**
 * The decorations of one build, with the caret lines that the build reveals: marks, line classes,
 * replaced ranges within one line (`inline`) and the others, blocks and ranges over several lines
 * (`replaced`), which alone can change where lines start and how high they are.
 */
export class PreviewCollector {
  constructor(state, caretLines) {
    this.doc = state.doc;
    this.caretLines = caretLines;
    this.marks = [];
    this.lines = [];
    this.replaced = [];
    this.inline = [];
    this.drawn = null;
    this.spanning = [];
    this.line = null;
  }

  /** Whether a caret lies on any line from the one at `from` to the one at `to`. */
  touchesCaret(from, to = from) {
    if (this.caretLines.size === 0) return false;
    const first = this.doc.lineAt(from).number;
    const last = to === from ? first : this.doc.lineAt(to).number;
    for (const n of this.caretLines) if (n >= first && n <= last) return true;
    return false;
  }

  lineClass(lineStart, className) {
    this.lines.push(cached(lineDecorations, className, Decoration.line).range(lineStart));
  }

  mark(from, to, className) {
    if (to > from) this.marks.push(cached(markDecorations, className, Decoration.mark).range(from, to));
  }

  hide(from, to) {
    if (to > from) this.replaceRange(HIDDEN.range(from, to));
  }

  replace(from, to, widget) {
    this.replaceRange(Decoration.replace({ widget }).range(from, to));
  }

  /**
   * Files a replaced range with the inline ones when it stays within its line and touches no
   * range over several lines: ranges that overlap stay in one set, which the editor draws in the
   * order of their extents.
   */
  replaceRange(range) {
    const { from, to } = range;
    if (!this.line || from < this.line.from || from > this.line.to) this.line = this.doc.lineAt(from);
    if (this.line.to < to) {
      this.spanning.push({ from, to });
      this.replaced.push(range);
    } else if (this.spanning.some((other) => other.from <= to && from <= other.to)) {
      this.replaced.push(range);
    } else {
      this.inline.push(range);
    }
  }

  /** Replaces whole lines by a block widget, or hides them when there is no widget. */
  block(from, to, widget) {
    this.replaced.push((widget ? Decoration.replace({ widget, block: true }) : HIDDEN_BLOCK).range(from, to));
  }

  /**
   * Sets `drawn`, the inline ranges as the editor draws them, hidden runs joined; `inline`
   * keeps each piece, so that the caret stops where it did.
   */
  joinHidden() {
    this.drawn = joinHiddenRuns(this.doc, this.inline);
    return this;
  }

  /** Drops what lies inside the folded ranges. */
  dropInside(folds) {
    if (folds.length === 0) return this;
    const outside = (range) => !insideFold(range.from, range.to, folds);
    this.marks = this.marks.filter(outside);
    this.lines = this.lines.filter(outside);
    this.replaced = this.replaced.filter(outside);
    this.inline = this.inline.filter(outside);
    return this;
  }
}
