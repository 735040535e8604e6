// A click on a rendered code block puts the caret where the user clicked in the code, not at the
// start of the fence: the character under the pointer in the rendering is found again in the source.
import { syntaxTree } from '@codemirror/language';
import { EditorView } from '@codemirror/view';
import { documentPositionOf } from './dom-position.js';

const CLOSING_FENCE_RE = /^\s*(?:`{3,}|~{3,})\s*$/;
const MAIN_BUTTON = 0;

const leadingSpaces = (text) => /^[ \t]*/.exec(text)[0].length;

function fencedCodeAt(state, lineFrom) {
  const line = state.doc.lineAt(lineFrom);
  const fenceStart = line.from + leadingSpaces(line.text);
  for (let node = syntaxTree(state).resolveInner(fenceStart, 1); node; node = node.parent) {
    if (node.name === 'FencedCode') return node;
  }
  return null;
}

/**
 * The document position of the character at `offset` in the rendered code of the fence whose line
 * starts at `fenceFrom`, whose rendered code text is `renderedText`; null when no fence starts there. A
 * position past the code goes to the end of its last line; a fence without code to its opening line's end.
 */
export function codeSourcePosition(state, fenceFrom, renderedText, offset) {
  const fence = fencedCodeAt(state, fenceFrom);
  if (!fence) return null;
  const { doc } = state;
  const open = doc.lineAt(fence.from);
  const last = doc.lineAt(Math.min(fence.to, doc.length));
  const lastCodeLine = last.number > open.number && CLOSING_FENCE_RE.test(last.text) ? last.number - 1 : last.number;
  if (lastCodeLine <= open.number) return open.to;
  const before = renderedText.slice(0, Math.max(0, offset));
  const lineIndex = before.split('\n').length - 1;
  const lineNumber = open.number + 1 + lineIndex;
  if (lineNumber > lastCodeLine) return doc.line(lastCodeLine).to;
  const line = doc.line(lineNumber);
  const renderedLine = renderedText.split('\n')[lineIndex];
  // The rendering drops the fence's own indentation from each code line.
  const indent = Math.max(0, leadingSpaces(line.text) - leadingSpaces(renderedLine));
  const column = before.length - (before.lastIndexOf('\n') + 1);
  return line.from + Math.min(indent + column, line.length);
}

function caretPointAt(x, y) {
  if (document.caretPositionFromPoint) {
    const found = document.caretPositionFromPoint(x, y);
    return found ? { node: found.offsetNode, offset: found.offset } : null;
  }
  const range = document.caretRangeFromPoint?.(x, y);
  return range ? { node: range.startContainer, offset: range.startOffset } : null;
}

// The offset in the code's text under the pointer; above the code its start, elsewhere its end.
function renderedOffset(code, event) {
  const point = caretPointAt(event.clientX, event.clientY);
  if (point && code.contains(point.node)) {
    const range = document.createRange();
    range.setStart(code, 0);
    range.setEnd(point.node, point.offset);
    return range.toString().length;
  }
  return event.clientY < code.getBoundingClientRect().top ? 0 : code.textContent.length;
}

function renderedCodeTarget(target) {
  const element = target?.nodeType === 1 ? target : target?.parentElement;
  const block = element?.closest?.('.cm-lp-block');
  if (!block || block.classList.contains('cm-lp-table') || element.closest('.code-copy')) return null;
  const code = block.querySelector('pre code');
  return code ? { block, code } : null;
}

/** Mouse presses on rendered code blocks, which place the caret at the clicked character. */
export const renderedCodeClicks = EditorView.domEventHandlers({
  mousedown(event, view) {
    if (event.button !== MAIN_BUTTON || event.altKey || event.ctrlKey || event.metaKey) return false;
    const found = renderedCodeTarget(event.target);
    if (!found) return false;
    const fenceFrom = documentPositionOf(view, found.block);
    if (fenceFrom < 0) return false;
    const pos = codeSourcePosition(view.state, fenceFrom, found.code.textContent, renderedOffset(found.code, event));
    if (pos == null) return false;
    const anchor = event.shiftKey ? view.state.selection.main.anchor : pos;
    view.dispatch({ selection: { anchor, head: pos }, userEvent: 'select.pointer' });
    view.focus();
    return true;
  },
});
