// Images pasted or dropped on the editor become attachments and image lines.
import { EditorView } from '@codemirror/view';
import { collectImageFiles } from './image-to-markdown.js';
import { imageInsertion, insertImages } from './insert-images.js';

const imageEvents = EditorView.domEventHandlers({
  paste(event, view) {
    const files = collectImageFiles(event.clipboardData?.items, event.clipboardData?.files);
    if (files.length === 0) return false;
    event.preventDefault();
    insertImages(view, files);
    return true;
  },
  drop(event, view) {
    const files = collectImageFiles(event.dataTransfer?.items, event.dataTransfer?.files);
    if (files.length === 0) return false;
    // Other files dropped with the images are not imported as notes.
    event.preventDefault();
    event.stopPropagation();
    const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
    insertImages(view, files, pos ?? undefined);
    return true;
  },
});

/** The paste and drop handlers of images, with what their insertion tracks. */
export const imageHandlers = [imageInsertion, imageEvents];
