// The open note's modification time follows its text, a moment after the last change.
import { EditorView } from '@codemirror/view';
import { touchNote } from '../workspace/notes/store.js';
import { quietTimer } from './quiet-timer.js';

/** Quiet time after the last change of the text before the note's `updatedAt` is bumped. */
export const MODIFICATION_BUMP_MS = 1200;

/**
 * An update listener that bumps the note 1200 ms after its last change, typed or received;
 * `cancel` drops a pending bump.
 */
export function modificationBump(noteId) {
  const bump = quietTimer(() => touchNote(noteId));
  const extension = EditorView.updateListener.of((update) => {
    if (update.docChanged) bump.touch(MODIFICATION_BUMP_MS);
  });
  return { extension, cancel: bump.cancel };
}
