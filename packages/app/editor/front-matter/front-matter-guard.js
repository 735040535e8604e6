// Keeps typing out of the hidden front matter: the caret stays in the body, and user edits that
// would land in the block or join the body to its closing line are cut back to the body.
// Changes from the shared text (collaborators, the properties panel, undo) and programmatic
// dispatches without a user event pass untouched.
import { ChangeSet, EditorSelection, EditorState, Transaction } from '@codemirror/state';
import { ySyncAnnotation } from 'y-codemirror.next';
import { bodyStartOf, frontMatterEndOf } from './front-matter-body.js';

const USER_EDIT_EVENTS = ['input', 'delete', 'move'];

function isUserEdit(tr) {
  return tr.docChanged && tr.annotation(ySyncAnnotation) === undefined && USER_EDIT_EVENTS.some((event) => tr.isUserEvent(event));
}

// The transaction's changes moved to the body, or null when none needed moving.
function clipToBody(tr) {
  const doc = tr.startState.doc;
  const end = frontMatterEndOf(doc);
  if (end === 0) return null;
  const bodyStart = bodyStartOf(doc);
  const specs = [];
  let clipped = false;
  tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
    let insert = inserted.toString();
    const from = Math.max(fromA, bodyStart);
    const to = Math.max(toA, from);
    // The block closes the document: new text starts on a line of its own.
    if (from === end && insert !== '' && !insert.startsWith('\n')) {
      insert = `\n${insert}`;
      clipped = true;
    }
    if (from !== fromA) clipped = true;
    if (from < to || insert !== '') specs.push({ from, to, insert });
  });
  return clipped ? ChangeSet.of(specs, doc.length) : null;
}

function clampSelection(selection, bodyStart) {
  if (selection.ranges.every((r) => r.from >= bodyStart)) return null;
  return EditorSelection.create(
    selection.ranges.map((r) => EditorSelection.range(Math.max(r.anchor, bodyStart), Math.max(r.head, bodyStart))),
    selection.mainIndex,
  );
}

/** Transaction filter guarding the hidden front matter against the user's own edits. */
export const frontMatterGuard = EditorState.transactionFilter.of((tr) => {
  let result = tr;
  let doc = tr.newDoc;
  let selection = tr.newSelection;
  if (isUserEdit(tr)) {
    const changes = clipToBody(tr);
    if (changes) {
      if (changes.empty) return [];
      const start = tr.startState.selection;
      selection = EditorSelection.create(
        start.ranges.map((r) => EditorSelection.cursor(changes.mapPos(r.head, 1))),
        start.mainIndex,
      );
      doc = changes.apply(tr.startState.doc);
      result = {
        changes,
        selection,
        scrollIntoView: tr.scrollIntoView,
        annotations: Transaction.userEvent.of(tr.annotation(Transaction.userEvent)),
      };
    }
  }
  const clamped = clampSelection(selection, bodyStartOf(doc));
  if (!clamped) return result;
  if (result === tr) return [tr, { selection: clamped, sequential: true }];
  return { ...result, selection: clamped };
});
