// Moving a block of the note to another block's start, or to the end of the note.
import { LIST_LINE_RE } from './block-lines.js';
import { renumberOrderedLists } from './renumber-ordered-lists.js';

/** The target that stands for the end of the note. */
export const END_OF_NOTE = -1;

const isBlank = (line) => line.text.trim() === '';
const leadingBlanks = (text) => text.length - text.trimStart().length;

function reindent(text, change) {
  if (change === 0) return text;
  return text
    .split('\n')
    .map((line) => (change > 0 ? ' '.repeat(change) + line : line.slice(Math.min(-change, leadingBlanks(line)))))
    .join('\n');
}

function removalRange(doc, block, compact) {
  const first = doc.lineAt(block.from);
  let last = doc.lineAt(block.to);
  if (!compact) {
    while (last.number < doc.lines && isBlank(doc.line(last.number + 1))) last = doc.line(last.number + 1);
  }
  const separated = !compact && (last.to > block.to || (first.number > 1 && isBlank(doc.line(first.number - 1))));
  if (last.number < doc.lines) return { from: block.from, to: last.to + 1, separated };
  // The note's last block: the line breaks before it go, so that no blank lines stay at the end.
  let before = first.number - 1;
  while (before >= 1 && isBlank(doc.line(before))) before -= 1;
  return { from: before >= 1 ? doc.line(before).to : 0, to: doc.length, separated };
}

function lastNonBlankLine(doc) {
  for (let n = doc.lines; n >= 1; n -= 1) if (!isBlank(doc.line(n))) return doc.line(n);
  return null;
}

/**
 * The move of a block to a target (a block start or END_OF_NOTE): { changes, caret, oldPlace }
 * with positions in the document after it, or null when the move would change nothing.
 */
export function blockMove(state, block, target) {
  const { doc } = state;
  const compact = block.list || Boolean(block.tight);
  const removal = removalRange(doc, block, compact);
  if (target === block.from || target === removal.to) return null;
  if (target >= removal.from && target <= removal.to) return null;
  if (target === END_OF_NOTE && removal.to === doc.length) return null;

  let moved = doc.sliceString(block.from, block.to);
  if (block.list) {
    const targetLine = target === END_OF_NOTE ? null : doc.lineAt(target).text;
    const wanted = targetLine !== null && LIST_LINE_RE.test(targetLine) ? leadingBlanks(targetLine) : 0;
    moved = reindent(moved, wanted - leadingBlanks(doc.lineAt(block.from).text));
  }
  let at;
  let lead = '';
  let insert;
  if (target === END_OF_NOTE) {
    at = doc.length;
    const last = lastNonBlankLine(doc);
    if (doc.sliceString(doc.length - 1) !== '\n') lead += '\n';
    if (!(block.list && last && LIST_LINE_RE.test(last.text))) lead += '\n';
    insert = lead + moved;
  } else {
    at = target;
    insert = `${moved}\n${removal.separated ? '\n' : ''}`;
  }
  const changes = state.changes([{ from: removal.from, to: removal.to }, { from: at, insert }]);
  const start = changes.mapPos(at, -1) + lead.length;
  return { changes, caret: start + moved.length, oldPlace: changes.mapPos(removal.from, -1) };
}

/** Moves a block to a target in one transaction, renumbers ordered lists at both places for a list item, and focuses the editor. */
export function moveBlock(view, block, target) {
  const move = blockMove(view.state, block, target);
  if (!move) return;
  view.dispatch({ changes: move.changes, selection: { anchor: move.caret }, userEvent: 'move.drop', scrollIntoView: false });
  if (block.list) renumberOrderedLists(view, [move.caret, move.oldPlace]);
  view.focus();
}
