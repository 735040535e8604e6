// Files dropped on the note are the frame's import, never text for the note.
import { EditorView } from '@codemirror/view';

const carriesFiles = (dataTransfer) => Array.from(dataTransfer?.types ?? []).includes('Files');

/**
 * Keeps the editor from inserting the contents of dropped files: the drop goes on to the window,
 * whose handler imports the files as notes. Text dragged within or into the editor is dropped as usual.
 */
export const fileDrops = EditorView.domEventHandlers({
  drop: (event) => carriesFiles(event.dataTransfer),
});
