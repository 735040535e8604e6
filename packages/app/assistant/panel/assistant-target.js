// What the writing assistant works on, and where its answer goes. The target is taken once when
// the panel opens: the editor's selection, else the note's body (never the hidden property
// block). Its bounds are anchored in the shared text, so edits made meanwhile by a collaborator
// or the Markdown mirror move them along instead of being overwritten.
import { EditorSelection, Text } from '@codemirror/state';
import * as Y from 'yjs';
import { bodyStartOf, frontMatterEndOf } from '../../editor/front-matter/front-matter-body.js';
import { getNoteText, touchNote, transact } from '../../workspace/notes/store.js';

const docOf = (text) => Text.of(text.split('\n'));

// Bounds that follow the text: the start stays before the first character of the range, the
// end after its last one.
function anchorsOf(ytext, from, to) {
  const start = Y.createRelativePositionFromTypeIndex(ytext, from, 0);
  const end = Y.createRelativePositionFromTypeIndex(ytext, to, -1);
  return () => {
    const doc = ytext.doc;
    const a = doc && Y.createAbsolutePositionFromRelativePosition(start, doc);
    const b = doc && Y.createAbsolutePositionFromRelativePosition(end, doc);
    return a && b && a.type === ytext && b.type === ytext ? { from: a.index, to: b.index } : null;
  };
}

/**
 * The target of a panel opened on `noteId`: { kind: "selection" | "note", from, to, text }, from
 * the live editor `view` when there is one, else from the note's shared text.
 */
export function takeAssistantTarget(view, noteId) {
  const ytext = getNoteText(noteId);
  const doc = view ? view.state.doc : docOf(ytext?.toString() ?? '');
  const main = view?.state.selection.main;
  const selected = main && !main.empty;
  const from = selected ? main.from : bodyStartOf(doc);
  const to = selected ? main.to : doc.length;
  // The editor shows the shared text character for character; any other view cannot be anchored.
  const anchored = ytext && ytext.length === doc.length;
  return {
    kind: selected ? 'selection' : 'note',
    from,
    to,
    text: doc.sliceString(from, to),
    follow: anchored ? anchorsOf(ytext, from, to) : null,
  };
}

/** The label of the panel's header for a target. */
export function targetLabel(target) {
  if (target.kind !== 'selection') return 'Note entière';
  const count = Array.from(target.text).length;
  return `Sélection · ${count} caractère${count > 1 ? 's' : ''}`;
}

/**
 * The change that puts `answer` (already trimmed) into `doc` for `mode` "replace" or "below":
 * { from, to, insert }. A selection whose text is gone by now gets the answer below instead.
 */
export function assistantChange(target, answer, mode, doc) {
  const length = doc.length;
  const followed = target.follow?.() ?? { from: target.from, to: target.to };
  const from = Math.min(followed.from, length);
  const to = Math.min(Math.max(followed.to, from), length);
  const gone = target.kind === 'selection' && target.from < target.to && from >= to;
  if (mode === 'replace' && !gone) {
    // A body that starts right after the closing line of the properties must start on a line of its own.
    const lead = from > 0 && from === frontMatterEndOf(doc) ? '\n' : '';
    return { from, to, insert: lead + answer };
  }
  return { from: to, to, insert: `\n\n${answer}` };
}

/**
 * Puts the answer into the note: through the live editor when there is one (one undoable input,
 * the caret after the text; the caller gives it the focus), else into the note's shared text.
 * False when nothing was applied.
 */
export function applyAssistantText({ target, text, mode, view, noteId }) {
  const answer = typeof text === 'string' ? text.trim() : '';
  if (answer === '') return false;
  if (view) {
    const change = assistantChange(target, answer, mode, view.state.doc);
    view.dispatch({
      changes: change,
      selection: EditorSelection.cursor(change.from + change.insert.length),
      userEvent: 'input',
      scrollIntoView: true,
    });
    return true;
  }
  const ytext = getNoteText(noteId);
  if (!ytext) return false;
  const change = assistantChange(target, answer, mode, docOf(ytext.toString()));
  transact(() => {
    if (change.to > change.from) ytext.delete(change.from, change.to - change.from);
    ytext.insert(change.from, change.insert);
  });
  touchNote(noteId);
  return true;
}
