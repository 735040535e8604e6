// Fenced code blocks in the editor: a tint on each of their lines and a language picker on the
// first, computed for the visible ranges only.
import { syntaxTree } from '@codemirror/language';
import { Decoration, ViewPlugin } from '@codemirror/view';
import { CodeLanguagePicker } from './code-language-picker.js';

export const codeBlockFirstLine = Decoration.line({ class: 'cm-codeblock cm-codeblock-first' });
export const codeBlockLastLine = Decoration.line({ class: 'cm-codeblock cm-codeblock-last' });
export const codeBlockLine = Decoration.line({ class: 'cm-codeblock' });

const FENCE_OPEN_RE = /^\s*(?:`{3,}|~{3,})([^\s`]*)/;

// Blocks that never hold a fence: their inline nodes are not walked.
const FENCELESS_BLOCKS = new Set([
  'Paragraph', 'ATXHeading1', 'ATXHeading2', 'ATXHeading3', 'ATXHeading4', 'ATXHeading5', 'ATXHeading6',
  'SetextHeading1', 'SetextHeading2', 'Table', 'HTMLBlock', 'CodeBlock', 'CommentBlock', 'LinkReference', 'HorizontalRule',
]);

// The info word of a fence's first line and its range; both ends at the line end when absent.
function infoWord(line) {
  const match = FENCE_OPEN_RE.exec(line.text);
  if (!match) return { word: '', from: line.to, to: line.to };
  const to = line.from + match[0].length;
  return { word: match[1], from: to - match[1].length, to };
}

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

/** Line tints and language pickers of the fenced code blocks in the view's visible ranges. */
export function buildCodeBlockDecorations(view) {
  const { state } = view;
  const tree = syntaxTree(state);
  const seen = new Set();
  const out = [];
  for (const { from, to } of view.visibleRanges) {
    tree.iterate({
      from,
      to,
      enter(node) {
        if (node.name !== 'FencedCode') return FENCELESS_BLOCKS.has(node.name) ? false : undefined;
        if (!seen.has(node.from)) {
          seen.add(node.from);
          decorateBlock(state.doc, node.from, node.to, out);
        }
        return false;
      },
    });
  }
  return Decoration.set(out, true);
}

/** Keeps the code-block decorations current with the text, the viewport and the parse. */
export const codeBlockDecorations = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.decorations = buildCodeBlockDecorations(view);
    }

    update(update) {
      if (update.docChanged || update.viewportChanged || syntaxTree(update.startState) !== syntaxTree(update.state)) {
        this.decorations = buildCodeBlockDecorations(update.view);
      }
    }
  },
  { decorations: (plugin) => plugin.decorations },
);
