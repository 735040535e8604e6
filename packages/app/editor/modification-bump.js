// The open note's modification time follows its text, a moment after the last change.
import { EditorView } from '@codemirror/view';
import { touchNote } from '../workspace/store.js';

/** Quiet time after the last change of the text before the note's `updatedAt` is bumped. */
export const MODIFICATION_BUMP_MS = 1200;

/**
 * An update listener that bumps the note 1200 ms after its last change, typed or received;
 * `cancel` drops a pending bump.
 */
export function modificationBump(noteId) {
  let timer = null;
  const cancel = () => {
    clearTimeout(timer);
    timer = null;
  };
  const extension = EditorView.updateListener.of((update) => {
    if (!update.docChanged) return;
    cancel();
    timer = setTimeout(() => {
      timer = null;
      touchNote(noteId);
    }, MODIFICATION_BUMP_MS);
  });
  return { extension, cancel };
}
