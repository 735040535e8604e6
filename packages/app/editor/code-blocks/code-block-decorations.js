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

/** The ranges of the fenced code blocks that reach the view's visible ranges, in document order. */
function visibleFences({ state, visibleRanges }) {
  const tree = syntaxTree(state);
  const fences = [];
  const seen = new Set();
  for (const { from, to } of visibleRanges) {
    tree.iterate({
      from,
      to,
      enter(node) {
        if (node.name !== 'FencedCode') return FENCELESS_BLOCKS.has(node.name) ? false : undefined;
        if (!seen.has(node.from)) {
          seen.add(node.from);
          fences.push({ from: node.from, to: node.to });
        }
        return false;
      },
    });
  }
  return fences;
}

function fenceDecorations(doc, fences) {
  const out = [];
  for (const { from, to } of fences) decorateBlock(doc, from, to, out);
  return Decoration.set(out, true);
}

/** Line tints and language pickers of the fenced code blocks in the view's visible ranges. */
export function buildCodeBlockDecorations(view) {
  return fenceDecorations(view.state.doc, visibleFences(view));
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
      this.fences = visibleFences(view);
      this.decorations = fenceDecorations(view.state.doc, this.fences);
    }

    update(update) {
      if (!update.docChanged && !update.viewportChanged && syntaxTree(update.startState) === syntaxTree(update.state)) return;
      const fences = visibleFences(update.view);
      if (onlyMoved(this.fences, fences, update.changes)) this.decorations = this.decorations.map(update.changes);
      else this.decorations = fenceDecorations(update.state.doc, fences);
      this.fences = fences;
    }
  },
  { decorations: (plugin) => plugin.decorations },
);
