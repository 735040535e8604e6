// The Markdown source of a rendered table, read from the document at the table's position.
import { syntaxTree } from '@codemirror/language';

/** The range of the table whose first line starts at `pos`: its lines, without a trailing line break. */
export function tableRangeAt(state, pos) {
  const { doc } = state;
  let node = syntaxTree(state).resolveInner(pos, 1);
  while (node && node.name !== 'Table') node = node.parent;
  const from = doc.lineAt(node ? node.from : pos).from;
  if (node) {
    const endsAtLineStart = node.to > from && doc.lineAt(node.to).from === node.to;
    return { from, to: endsAtLineStart ? doc.lineAt(node.to - 1).to : doc.lineAt(node.to).to };
  }
  // Not parsed yet: the run of non-blank lines from the position.
  let line = doc.lineAt(pos);
  while (line.number < doc.lines && doc.line(line.number + 1).text.trim() !== '') line = doc.line(line.number + 1);
  return { from, to: line.to };
}
