// The lines whose raw syntax the live preview shows: those holding a caret, and those where a
// selection ends inside something drawn in place of its text (an image, a rule, a table or code)
// or inside hidden markup.
import { syntaxTree } from '@codemirror/language';
import { insideHiddenMarkup } from './markup-zones.js';
import { blockEnd } from './syntax-decorations.js';

/** The range that the preview draws over for node `node`, or null when it draws nothing over it. */
function drawnRange(doc, node) {
  switch (node.name) {
    case 'Image':
    case 'HorizontalRule':
      return node;
    case 'Table':
      return { from: doc.lineAt(node.from).from, to: blockEnd(doc, node.to) };
    case 'FencedCode': {
      const lineStart = doc.lineAt(node.from).from;
      return doc.sliceString(lineStart, node.from).trim() === '' ? { from: lineStart, to: blockEnd(doc, node.to) } : null;
    }
    default:
      return null;
  }
}

/** Whether `pos` lies strictly inside a range that the preview draws over. */
function insideDrawn(state, pos) {
  const { doc } = state;
  let inside = false;
  syntaxTree(state).iterate({
    from: pos,
    to: pos,
    enter(node) {
      if (inside) return false;
      const range = drawnRange(doc, node);
      if (range && range.from < pos && pos < range.to) inside = true;
      return undefined;
    },
  });
  return inside;
}

/**
 * The positions that reveal their line: every caret, and each end of a selection that lies
 * inside an image, a rule, a table, a fence or hidden markup (which then show their text, so
 * that typing replaces the selection where it is drawn).
 */
export function revealingPositions(state) {
  const positions = [];
  for (const range of state.selection.ranges) {
    if (range.empty) positions.push(range.head);
    else for (const pos of [range.from, range.to]) if (insideDrawn(state, pos) || insideHiddenMarkup(state, pos)) positions.push(pos);
  }
  return positions;
}

/** The set of line numbers whose syntax the preview reveals: the caret lines and those of `revealingPositions`. */
export function revealedLines(state) {
  const lines = new Set();
  for (const pos of revealingPositions(state)) lines.add(state.doc.lineAt(pos).number);
  return lines;
}
