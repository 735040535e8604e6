// The handle's "+": an empty block below the current one, a list item for a list item.
import { startCompletion } from '@codemirror/autocomplete';
import { LIST_LINE_RE } from './block-lines.js';
import { renumberOrderedLists } from './renumber-ordered-lists.js';

const ORDERED_MARKER_RE = /^(\d+)([.)])$/;

function nextMarker(marker) {
  const ordered = ORDERED_MARKER_RE.exec(marker);
  return ordered ? `${Number(ordered[1]) + 1}${ordered[2]}` : marker;
}

/** The insertion below a block: { insert, caret, list } with the caret in the document after it. */
export function blockAddition(state, block) {
  const { doc } = state;
  const end = doc.lineAt(block.to);
  if (block.list) {
    const match = LIST_LINE_RE.exec(doc.lineAt(block.from).text);
    if (match) {
      const insert = `\n${match[1]}${nextMarker(match[2])}${match[3] ? ' [ ]' : ''} `;
      return { insert, caret: block.to + insert.length, list: true };
    }
  }
  let insert;
  if (block.tight) insert = '\n/';
  else {
    const next = end.number < doc.lines ? doc.line(end.number + 1) : null;
    insert = next === null || next.text.trim() === '' ? '\n\n/' : '\n\n/\n';
  }
  return { insert, caret: block.to + insert.indexOf('/') + 1, list: false };
}

/** Adds the block below `block`: a list item (lists renumbered), or a new block that opens the slash menu. */
export function addBlockBelow(view, block) {
  const addition = blockAddition(view.state, block);
  view.dispatch({
    changes: { from: block.to, insert: addition.insert },
    selection: { anchor: addition.caret },
    userEvent: 'input',
    scrollIntoView: true,
  });
  if (addition.list) renumberOrderedLists(view, [addition.caret]);
  view.focus();
  if (!addition.list) startCompletion(view);
}
