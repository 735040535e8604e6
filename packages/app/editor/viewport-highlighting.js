// Syntax highlighting of the editor's visible text in one pass over the tree.
//
// CodeMirror's own highlighter walks the tree once per visible range, and each walk steps over
// every top-level block from the start of the note: the live preview's rendered blocks cut the
// viewport into many ranges, so a keystroke in the middle of a long note stepped over thousands
// of blocks several times. Here one walk covers the whole viewport, starting at its first block,
// and its spans are clipped to the visible ranges: the very marks CodeMirror's highlighter gives.
// A block's spans are kept with its tree, which the incremental parse hands on unchanged when an
// edit lies elsewhere: a keystroke highlights again only the blocks it touched.
import { syntaxTree } from '@codemirror/language';
import { Prec, RangeSetBuilder } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin } from '@codemirror/view';
import { highlightSpans } from './highlight-spans.js';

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

/** The syntax highlighting of `style` (a `HighlightStyle` without a theme type), kept current. */
export function viewportHighlighting(style) {
  // Of high precedence as CodeMirror's highlighter, so that its marks nest as before.
  const plugin = ViewPlugin.fromClass(
    class {
      constructor(view) {
        this.cache = Object.create(null);
        this.kept = new WeakMap();
        this.tree = syntaxTree(view.state);
        this.decorations = visibleHighlights(view, this.tree, style, this.cache, this.kept);
        this.decoratedTo = view.viewport.to;
      }

      update(update) {
        const tree = syntaxTree(update.state);
        const { viewport } = update.view;
        const decoratedTo = update.changes.mapPos(this.decoratedTo, 1);
        // While the parse has not reached the end of the viewport, the marks move with the text.
        if (tree.length < viewport.to && tree.type === this.tree.type && decoratedTo >= viewport.to) {
          this.decorations = this.decorations.map(update.changes);
          this.decoratedTo = decoratedTo;
        } else if (tree !== this.tree || update.viewportChanged) {
          // A tree parsed again over the same text (a language came in) may hold blocks whose
          // nested code was filled in since: no spans are kept across it.
          if (!update.docChanged && tree !== this.tree) this.kept = new WeakMap();
          this.tree = tree;
          this.decorations = visibleHighlights(update.view, tree, style, this.cache, this.kept);
          this.decoratedTo = viewport.to;
        }
      }
    },
    { decorations: (value) => value.decorations },
  );
  return [Prec.high(plugin), style.module ? EditorView.styleModule.of(style.module) : []];
}
