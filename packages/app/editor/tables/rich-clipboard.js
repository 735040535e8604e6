// Writing text together with HTML to the clipboard, or the text alone where HTML cannot go.
import { copyText } from '../../markdown/code-copy.js';

function canWriteRich() {
  return typeof ClipboardItem === 'function' && typeof navigator !== 'undefined' && typeof navigator.clipboard?.write === 'function';
}

/** Writes the text as "text/plain" and the HTML as "text/html"; resolves whether it worked. */
export async function writeRichClipboard(text, html) {
  if (html && canWriteRich()) {
    try {
      const item = new ClipboardItem({
        'text/plain': new Blob([text], { type: 'text/plain' }),
        'text/html': new Blob([html], { type: 'text/html' }),
      });
      await navigator.clipboard.write([item]);
      return true;
    } catch {
      // A refused rich write still leaves the plain text to try.
    }
  }
  return copyText(text);
}
