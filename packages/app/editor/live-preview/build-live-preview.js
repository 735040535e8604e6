// One full build of the live preview's decorations from an editor state.
import { RangeSet } from '@codemirror/state';
import { Decoration } from '@codemirror/view';
import { revealedLines } from './revealed-lines.js';
import { frontMatterEnd } from './front-matter-end.js';
import { PreviewCollector } from './preview-collector.js';
import { collectRegion } from './region-decorations.js';
import { addToggleDecorations } from './toggles/toggle-decorations.js';
import { findTogglePairs } from './toggles/toggle-pairs.js';

/**
 * The decoration sets of a collector: marks, line classes, replaced ranges over several lines or
 * blocks, and within a line; with `drawn`, those within a line as drawn, when the collector joined them.
 */
export function layersOf(collector) {
  const layers = {
    marks: Decoration.set(collector.marks, true),
    lines: Decoration.set(collector.lines, true),
    replaced: Decoration.set(collector.replaced, true),
    inline: Decoration.set(collector.inline, true),
  };
  if (collector.drawn) layers.drawn = Decoration.set(collector.drawn, true);
  return layers;
}

/** The toggle pairs of a state, found from the line after the front matter end `bodyStart` on. */
export function togglePairsOf(state, bodyStart) {
  return findTogglePairs(state.doc, bodyStart > 0 ? state.doc.lineAt(bodyStart).number + 1 : 1);
}

/** The toggles of a state with their decorations and folded ranges; `chevrons` are kept where they fit. */
export function buildToggles(state, pairs, caretLines, chevrons) {
  const out = new PreviewCollector(state, caretLines);
  const folds = addToggleDecorations(state, pairs, out, chevrons);
  return { ...layersOf(out), pairs, folds };
}

/** The first position of the note's body, or -1 when the front matter fills the note. */
export function bodyFrom(state, bodyStart) {
  if (bodyStart === 0) return 0;
  return bodyStart < state.doc.length ? bodyStart + 1 : -1;
}

/**
 * The live preview's decorations, from the layers of the tree and line patterns and the toggles.
 * The editor is given `lines`, the line classes of the tree and patterns; `layout`, the other
 * decorations that can move lines (blocks, ranges over several lines, the toggles' line classes);
 * `inline`, those that stay within a line, with the runs of hidden ranges joined. `deco` (all of
 * them) and `atomic` (the replaced ranges, each hidden one apart) are joined when first read.
 */
class LivePreviewDecorations {
  constructor({ bodyStart, layers, toggles }) {
    this.bodyStart = bodyStart;
    this.layers = layers;
    this.toggles = toggles;
    this.lines = layers.lines;
    this.layout = RangeSet.join([layers.replaced, toggles.lines, toggles.replaced]);
    this.inline = RangeSet.join([layers.marks, layers.drawn, toggles.inline]);
    this.joined = null;
    this.atomicRanges = null;
  }

  get deco() {
    this.joined ??= RangeSet.join([this.lines, this.layout, this.inline]);
    return this.joined;
  }

  get atomic() {
    const { layers, toggles } = this;
    this.atomicRanges ??= RangeSet.join([layers.replaced, layers.inline, toggles.replaced, toggles.inline]);
    return this.atomicRanges;
  }
}

/** A preview from its parts: `bodyStart`, the `layers` of the tree and line patterns, and the `toggles`. */
export function assemblePreview(parts) {
  return new LivePreviewDecorations(parts);
}

/**
 * The live preview of a state: `deco`, every decoration, and `atomic`, the hidden and replaced
 * ranges that the caret moves over as single units.
 */
export function buildLivePreview(state) {
  const caretLines = revealedLines(state);
  const bodyStart = frontMatterEnd(state);
  const toggles = buildToggles(state, togglePairsOf(state, bodyStart), caretLines);
  const from = bodyFrom(state, bodyStart);
  const region =
    from < 0
      ? new PreviewCollector(state, caretLines).joinHidden()
      : collectRegion(state, { bodyStart, from, to: state.doc.length, caretLines, folds: toggles.folds });
  return assemblePreview({ bodyStart, layers: layersOf(region), toggles });
}
