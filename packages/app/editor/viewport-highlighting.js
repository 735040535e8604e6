// Syntax highlighting of the editor's visible text in one pass over the tree.
//
// CodeMirror's own highlighter walks the tree once per visible range, and each walk steps over
// every top-level block from the start of the note: the live preview's rendered blocks cut the
// viewport into many ranges, so a keystroke in the middle of a long note stepped over thousands
// of blocks several times. Here one walk covers the whole viewport, starting at its first block,
// and its spans are clipped to the visible ranges: the very marks CodeMirror's highlighter gives.
// A block's spans are kept with its tree, which the incremental parse hands on unchanged when an
// edit lies elsewhere: a keystroke highlights again only the blocks it touched.
//
// CodeMirror draws thousands of characters on each side of the screen in a very long line: there
// the marks cover only the line's part on screen and a quarter of a screen above and below,
// measured after each update and on scroll and moved before the frame is drawn, so that a
// keystroke lays out and paints far fewer spans. Other marks that only colour text can be cut to
// the same part (`marksNearScreen`).
import { syntaxTree } from '@codemirror/language';
import { Prec, RangeSetBuilder, StateEffect } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin } from '@codemirror/view';
import { highlightSpans } from './highlight-spans.js';

/** Lines longer than this are highlighted only around the screen. */
export const LONG_LINE = 10_000;
/** The characters highlighted at least on each side of the screen in a long line. */
const LEAST_MARGIN = 500;

/** The highlighting plugin of each view, which knows the part of the long lines around the screen. */
const highlighters = new WeakMap();

/** The part of the long lines around the screen that the marks of `view` cover ({ from, to }), or null for all. */
export function longLineWindow(view) {
  return highlighters.get(view)?.window ?? null;
}

/**
 * `ranges` (sorted, of `doc`) with their parts in lines longer than `LONG_LINE` cut to `around`
 * ({ from, to }, or null for no cut).
 */
export function highlightedRanges(doc, ranges, around) {
  if (!around) return ranges;
  const kept = [];
  const keep = (from, to) => {
    const last = kept[kept.length - 1];
    if (last && last.to >= from) last.to = Math.max(last.to, to);
    else if (from < to) kept.push({ from, to });
  };
  for (const { from, to } of ranges) {
    let start = from;
    while (start < to) {
      const line = doc.lineAt(start);
      // With the line break, so that a mark running on to the next line stays whole.
      const end = Math.min(to, line.to + 1);
      if (line.length > LONG_LINE) {
        keep(Math.max(start, around.from), Math.min(end, line.to, around.to));
        keep(Math.max(start, line.to), end);
      } else keep(start, end);
      start = end;
    }
    if (from === to) keep(from, to);
  }
  return kept;
}

/**
 * `set` without its marks of a class in `classes` that lie, within `ranges` (sorted, of `doc`),
 * in a line longer than `LONG_LINE` outside `around` ({ from, to }, or null for no cut).
 */
export function marksAround(doc, ranges, set, classes, around) {
  if (!around) return set;
  const keep = (from, to, value) => !classes.has(value.spec.class) || (to > around.from && from < around.to) || doc.lineAt(from).length <= LONG_LINE;
  let cut = set;
  for (const { from, to } of ranges) {
    if (from < around.from) cut = cut.update({ filter: keep, filterFrom: from, filterTo: Math.min(to, around.from) });
    if (to > around.to) cut = cut.update({ filter: keep, filterFrom: Math.max(from, around.to), filterTo: to });
  }
  return cut;
}

const sameRanges = (a, b) => a.length === b.length && a.every((range, i) => range.from === b[i].from && range.to === b[i].to);

/** The last cut of each view: the measure's update asks again for the same state and screen. */
const lastCuts = new WeakMap();

/**
 * `set` with its marks of a class in `classes` drawn only near the screen in the long lines of
 * `view`: for marks that only colour text, so that what is drawn off screen keeps its size. Asked
 * again with the same inputs, it answers the same set, which the editor compares at once.
 */
export function marksNearScreen(view, set, classes) {
  const { doc } = view.state;
  const ranges = view.visibleRanges;
  const around = longLineWindow(view);
  const last = lastCuts.get(view);
  if (last && last.set === set && last.doc === doc && last.classes === classes && last.around === around && sameRanges(last.ranges, ranges)) {
    return last.cut;
  }
  const cut = marksAround(doc, ranges, set, classes, around);
  lastCuts.set(view, { set, doc, classes, around, ranges, cut });
  return cut;
}

/** Whether `ranges` hold a part of a line longer than `LONG_LINE`. */
function reachesLongLine(doc, ranges) {
  return ranges.some(({ from, to }) => to - from > 0 && (doc.lineAt(from).length > LONG_LINE || doc.lineAt(to).length > LONG_LINE || to - from > LONG_LINE));
}

/** The spans of `tree` from `from` to `to`, as [from, to, style] triples in one array. */
function spansOf(tree, highlighter, from, to) {
  const spans = [];
  highlightSpans(tree, highlighter, (a, b, style) => spans.push(a, b, style), from, to);
  return spans;
}

/**
 * Calls `put(from, to, style)` for the highlighted spans of `tree` between `from` and `to`, as
 * `highlightTree` of @lezer/highlight does, however deep the tree. A Markdown document carries no
 * style of its own, so its top-level blocks found at `from` are highlighted one by one, each in
 * its own tree, without stepping over the blocks before them; `kept` maps a block's tree to the
 * spans last found in it, with their range.
 */
function highlightBlocks(tree, highlighter, put, from, to, kept) {
  const top = tree.topNode;
  if (top.type.name !== 'Document') {
    highlightSpans(tree, highlighter, put, from, to);
    return;
  }
  for (let block = top.childAfter(from); block && block.from < to; block = block.nextSibling) {
    if (!block.tree) {
      // A block without a tree of its own: the whole tree's walk for the rest.
      highlightSpans(tree, highlighter, put, from, to);
      return;
    }
    const offset = block.from;
    const start = Math.max(from, offset) - offset;
    const end = Math.min(to, block.to) - offset;
    let found = kept.get(block.tree);
    if (!found || found.start !== start || found.end !== end) {
      found = { start, end, spans: spansOf(block.tree, highlighter, start, end) };
      kept.set(block.tree, found);
    }
    const { spans } = found;
    for (let i = 0; i < spans.length; i += 3) put(spans[i] + offset, spans[i + 1] + offset, spans[i + 2]);
    from = Math.max(from, block.to);
  }
}

/**
 * The marks of `highlighter` over the visible ranges of `view`, with marks kept in `cache` by
 * class: the spans of one walk from the first range's start to the last one's end, each cut to
 * the ranges it crosses. `kept` (a WeakMap, empty by default) holds the spans of blocks by tree.
 */
export function visibleHighlights(view, tree, highlighter, cache, kept = new WeakMap()) {
  const ranges = view.visibleRanges;
  if (!tree.length || ranges.length === 0) return Decoration.none;
  const builder = new RangeSetBuilder();
  let index = 0;
  highlightBlocks(
    tree,
    highlighter,
    (from, to, style) => {
      while (index < ranges.length && ranges[index].to <= from) index += 1;
      for (let i = index; i < ranges.length && ranges[i].from < to; i += 1) {
        const start = Math.max(from, ranges[i].from);
        const end = Math.min(to, ranges[i].to);
        if (start < end) builder.add(start, end, (cache[style] ??= Decoration.mark({ class: style })));
      }
    },
    ranges[0].from,
    ranges[ranges.length - 1].to,
    kept,
  );
  return builder.finish();
}

/** Asks the highlighting to cover the part of the long lines now around the screen. */
const windowMoved = StateEffect.define();

/** The syntax highlighting of `style` (a `HighlightStyle` without a theme type), kept current. */
export function viewportHighlighting(style) {
  // Of high precedence as CodeMirror's highlighter, so that its marks nest as before.
  const plugin = ViewPlugin.fromClass(
    class {
      constructor(view) {
        this.view = view;
        highlighters.set(view, this);
        this.cache = Object.create(null);
        this.kept = new WeakMap();
        // The part of the long lines on screen that the marks cover, with the margin; null while unmeasured.
        this.window = null;
        this.tree = syntaxTree(view.state);
        this.decorations = this.highlights(view, this.tree);
        this.decoratedTo = view.viewport.to;
        this.measure = { key: this, read: () => this.readScreen(), write: (screen) => this.follow(screen) };
        this.onScroll = () => {
          if (this.longLineShown) view.requestMeasure(this.measure);
        };
        view.scrollDOM.addEventListener('scroll', this.onScroll, { passive: true });
        this.checkLongLines(view);
      }

      highlights(view, tree) {
        const ranges = highlightedRanges(view.state.doc, view.visibleRanges, this.window);
        return visibleHighlights({ visibleRanges: ranges }, tree, style, this.cache, this.kept);
      }

      update(update) {
        const tree = syntaxTree(update.state);
        const { viewport } = update.view;
        const decoratedTo = update.changes.mapPos(this.decoratedTo, 1);
        if (this.window && update.docChanged) {
          this.window = { from: update.changes.mapPos(this.window.from, -1), to: update.changes.mapPos(this.window.to, 1) };
        }
        const moved = update.transactions.some((tr) => tr.effects.some((e) => e.is(windowMoved)));
        // While the parse has not reached the end of the viewport, the marks move with the text.
        if (tree.length < viewport.to && tree.type === this.tree.type && decoratedTo >= viewport.to && !moved) {
          this.decorations = this.decorations.map(update.changes);
          this.decoratedTo = decoratedTo;
        } else if (tree !== this.tree || update.viewportChanged || moved) {
          // A tree parsed again over the same text (a language came in) may hold blocks whose
          // nested code was filled in since: no spans are kept across it.
          if (!update.docChanged && tree !== this.tree) this.kept = new WeakMap();
          this.tree = tree;
          this.decorations = this.highlights(update.view, tree);
          this.decoratedTo = viewport.to;
        }
        // Typing moves the window with the text; the screen is measured again once the layout moved.
        if (update.docChanged || update.viewportChanged || update.geometryChanged) {
          this.checkLongLines(update.view, !this.window || update.viewportChanged || update.geometryChanged);
        }
      }

      checkLongLines(view, remeasure = true) {
        this.longLineShown = reachesLongLine(view.state.doc, view.visibleRanges);
        if (!this.longLineShown) this.window = null;
        else if (remeasure) view.requestMeasure(this.measure);
      }

      /** The document positions at the top and the bottom of the screen, in the measure's read phase. */
      readScreen() {
        const { view } = this;
        if (!this.longLineShown) return null;
        const box = view.scrollDOM.getBoundingClientRect();
        const top = Math.max(box.top, 0);
        const bottom = Math.min(box.bottom, window.innerHeight);
        if (bottom <= top) return null;
        const x = view.contentDOM.getBoundingClientRect().left + 1;
        const from = view.posAtCoords({ x, y: top }, false);
        const to = view.posAtCoords({ x, y: bottom - 1 }, false);
        return from <= to ? { from, to } : null;
      }

      /** Moves the window when the screen has come near its edge. */
      follow(screen) {
        if (!screen) return;
        const margin = Math.max(LEAST_MARGIN, (screen.to - screen.from) >> 2);
        const near = margin >> 1;
        const { window: current } = this;
        if (current && current.from <= Math.max(0, screen.from - near) && current.to >= screen.to + near) return;
        this.window = { from: Math.max(0, screen.from - margin), to: screen.to + margin };
        // Updates are not allowed in the measure: the new marks come in an update of their own, before the frame is drawn.
        const { view } = this;
        queueMicrotask(() => {
          if (this.view === view && !this.destroyed) view.dispatch({ effects: windowMoved.of(null) });
        });
      }

      destroy() {
        this.destroyed = true;
        if (highlighters.get(this.view) === this) highlighters.delete(this.view);
        this.view.scrollDOM.removeEventListener('scroll', this.onScroll);
      }
    },
    { decorations: (value) => value.decorations },
  );
  return [Prec.high(plugin), style.module ? EditorView.styleModule.of(style.module) : []];
}
