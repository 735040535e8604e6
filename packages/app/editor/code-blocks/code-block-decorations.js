// Fenced code blocks in the editor: a tint on each of their lines and a language picker on the
// first, computed for the visible ranges only. The decorations follow from the fences' ranges
// alone: when an update leaves every fence as it was, only moved, they are mapped rather than
// made again, which a keystroke outside the fences does.
import { syntaxTree } from '@codemirror/language';
import { Decoration, ViewPlugin } from '@codemirror/view';
import { CodeLanguagePicker } from './code-language-picker.js';
import { infoWord } from './fence-info-word.js';

export const codeBlockFirstLine = Decoration.line({ class: 'cm-codeblock cm-codeblock-first' });
export const codeBlockLastLine = Decoration.line({ class: 'cm-codeblock cm-codeblock-last' });
export const codeBlockLine = Decoration.line({ class: 'cm-codeblock' });

// Blocks that never hold a fence: their inline nodes are not walked.
const FENCELESS_BLOCKS = new Set([
  'Paragraph', 'ATXHeading1', 'ATXHeading2', 'ATXHeading3', 'ATXHeading4', 'ATXHeading5', 'ATXHeading6',
  'SetextHeading1', 'SetextHeading2', 'Table', 'HTMLBlock', 'CodeBlock', 'CommentBlock', 'LinkReference', 'HorizontalRule',
]);

function decorateBlock(doc, from, to, out) {
  const first = doc.lineAt(from);
  const last = doc.lineAt(Math.min(to, doc.length));
  for (let n = first.number; n <= last.number; n++) {
    const line = n === first.number ? first : doc.line(n);
    const deco = n === first.number ? codeBlockFirstLine : n === last.number ? codeBlockLastLine : codeBlockLine;
    out.push(deco.range(line.from));
  }
  const { word, from: wordFrom, to: wordTo } = infoWord(first);
  out.push(Decoration.widget({ widget: new CodeLanguagePicker(word, wordFrom, wordTo), side: 1 }).range(first.from));
}

/**
 * Walks `tree` between `from` and `to` for fenced code blocks, pushing their ranges relative to its
 * start to `out`. With `kept` (a WeakMap), a node inside with a tree of its own gives the fences
 * kept for that tree, found in a walk of its own the first time.
 */
function fencesIn(tree, out, kept, from = 0, to = tree.length) {
  tree.iterate({
    from,
    to,
    enter(node) {
      if (node.name === 'FencedCode') {
        out.push({ from: node.from, to: node.to });
        return false;
      }
      if (FENCELESS_BLOCKS.has(node.name)) return false;
      const own = kept && node.tree !== tree ? node.tree : null;
      if (!own) return undefined;
      let inside = kept.get(own);
      if (!inside) {
        inside = fencesIn(own, [], null);
        kept.set(own, inside);
      }
      for (const fence of inside) out.push({ from: node.from + fence.from, to: node.from + fence.to });
      return false;
    },
  });
  return out;
}

/**
 * The ranges of the fenced code blocks that reach the view's visible ranges, in document order,
 * found in one walk from the first range to the last. `kept` (a WeakMap), when given, holds the
 * fences of the note's blocks by their tree, which the incremental parse hands on unchanged when
 * an edit lies elsewhere: a keystroke looks again only into the blocks it touched.
 */
function visibleFences({ state, visibleRanges }, kept = null) {
  if (visibleRanges.length === 0) return [];
  const from = visibleRanges[0].from;
  const to = visibleRanges[visibleRanges.length - 1].to;
  const found = fencesIn(syntaxTree(state), [], kept, from, to);
  // A range's walk takes in the nodes that end or start at its edges: so does this test.
  return found.filter((fence) => visibleRanges.some((range) => fence.from <= range.to && fence.to >= range.from));
}

function fenceDecorations(doc, fences) {
  const out = [];
  for (const { from, to } of fences) decorateBlock(doc, from, to, out);
  return Decoration.set(out, true);
}

/**
 * Line tints and language pickers of the fenced code blocks in the view's visible ranges; `kept`
 * as `visibleFences` takes it.
 */
export function buildCodeBlockDecorations(view, kept = null) {
  return fenceDecorations(view.state.doc, visibleFences(view, kept));
}

/** Whether `now` are the fences `before` moved by `changes`, none of them touched. */
function onlyMoved(before, now, changes) {
  return (
    before.length === now.length &&
    before.every(
      ({ from, to }, i) => !changes.touchesRange(from, to) && changes.mapPos(from) === now[i].from && changes.mapPos(to) === now[i].to,
    )
  );
}

/** Keeps the code-block decorations current with the text, the viewport and the parse. */
export const codeBlockDecorations = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.kept = new WeakMap();
      this.fences = visibleFences(view, this.kept);
      this.decorations = fenceDecorations(view.state.doc, this.fences);
    }

    update(update) {
      if (!update.docChanged && !update.viewportChanged && syntaxTree(update.startState) === syntaxTree(update.state)) return;
      const fences = visibleFences(update.view, this.kept);
      if (onlyMoved(this.fences, fences, update.changes)) this.decorations = this.decorations.map(update.changes);
      else this.decorations = fenceDecorations(update.state.doc, fences);
      this.fences = fences;
    }
  },
  { decorations: (plugin) => plugin.decorations },
);
