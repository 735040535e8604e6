// The open note's modification time follows its text, a moment after the last change.
import { EditorView } from '@codemirror/view';
import { touchNote } from '../workspace/notes/store.js';

/** Quiet time after the last change of the text before the note's `updatedAt` is bumped. */
export const MODIFICATION_BUMP_MS = 1200;

/**
 * An update listener that bumps the note 1200 ms after its last change, typed or received;
 * `cancel` drops a pending bump.
 */
export function modificationBump(noteId) {
  let timer = null;
  let due = 0;
  const cancel = () => {
    clearTimeout(timer);
    timer = null;
  };
  // One timer for a run of changes, set again for the time left when it fires too early: a
  // keystroke then only notes its time instead of clearing and setting a timer.
  const fire = () => {
    const left = Math.min(due - Date.now(), MODIFICATION_BUMP_MS);
    if (left > 0) {
      timer = setTimeout(fire, left);
      return;
    }
    timer = null;
    touchNote(noteId);
  };
  const extension = EditorView.updateListener.of((update) => {
    if (!update.docChanged) return;
    due = Date.now() + MODIFICATION_BUMP_MS;
    timer ??= setTimeout(fire, MODIFICATION_BUMP_MS);
  });
  return { extension, cancel };
}
