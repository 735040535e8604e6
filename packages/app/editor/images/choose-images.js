// The note header's image button: the system's file chooser for images.
import { collectImageFiles } from './image-to-markdown.js';

/**
 * Opens the file chooser for images and hands the chosen image files to `onChosen`. Each choice
 * gets a new input, so choosing the same file again is a change too.
 */
export function chooseImageFiles(onChosen) {
  const input = document.createElement('input');
  input.type = 'file';
  input.accept = 'image/*';
  input.multiple = true;
  input.addEventListener('change', () => {
    const images = collectImageFiles(null, input.files);
    if (images.length > 0) onChosen(images);
  });
  input.click();
}
