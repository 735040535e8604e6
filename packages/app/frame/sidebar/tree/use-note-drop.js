/** Dragging notes onto folder rows and onto the "Notes" section (the root). */
import { useState } from 'react';
import { moveNotes, updateNote } from '../../../workspace/notes/store.js';
import { noteSelKey, splitSelection } from '../selection/selection.js';

/** The data type under which a dragged note carries its id. */
export const NOTE_DRAG_TYPE = 'application/x-orvanne-note';

/** The drop target that stands for the root. */
export const ROOT_DROP_TARGET = 'root';

const carriesNote = (dataTransfer) => Array.from(dataTransfer?.types ?? []).includes(NOTE_DRAG_TYPE);

/**
 * The current drop target (a folder id, "root" or null) and the props of dragged rows and of
 * targets. A drop moves the whole selection when the dragged note is part of it, else that note.
 */
export function useNoteDrop({ getSelection, clearSelection, openFolder }) {
  const [dropTarget, setDropTarget] = useState(null);

  const noteDragProps = (noteId) => ({
    onDragStart: (event) => {
      event.dataTransfer.setData(NOTE_DRAG_TYPE, noteId);
      event.dataTransfer.effectAllowed = 'move';
    },
    onDragEnd: () => setDropTarget(null),
  });

  const dropTargetProps = (target) => {
    const over = (event) => {
      if (!carriesNote(event.dataTransfer)) return;
      event.preventDefault();
      event.stopPropagation();
      event.dataTransfer.dropEffect = 'move';
      setDropTarget(target);
    };
    return {
      onDragEnter: over,
      onDragOver: over,
      onDragLeave: (event) => {
        // Moving onto one of the target's own children is no leaving.
        if (event.relatedTarget && event.currentTarget.contains(event.relatedTarget)) return;
        setDropTarget((current) => (current === target ? null : current));
      },
      onDrop: (event) => {
        setDropTarget(null);
        const noteId = event.dataTransfer.getData(NOTE_DRAG_TYPE);
        if (!noteId) return;
        event.preventDefault();
        event.stopPropagation();
        const folderId = target === ROOT_DROP_TARGET ? null : target;
        const selection = getSelection();
        if (selection.has(noteSelKey(noteId))) {
          moveNotes(splitSelection(selection).noteIds, folderId);
          clearSelection();
        } else {
          updateNote(noteId, { folderId });
        }
        if (folderId !== null) openFolder(folderId);
      },
    };
  };

  return { dropTarget, noteDragProps, dropTargetProps };
}
