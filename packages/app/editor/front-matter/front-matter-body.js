// Where the body of a note begins in the editor, after the hidden front matter.
import { frontMatterEnd } from '../live-preview/index.js';

/** End of a document's front matter, 0 without one: the live preview's rule, read off the document alone. */
export function frontMatterEndOf(doc) {
  return frontMatterEnd({ doc });
}

/** First position of the body: the line after the front matter, or the document end. */
export function bodyStartOf(doc) {
  const end = frontMatterEndOf(doc);
  if (end === 0) return 0;
  return end < doc.length ? end + 1 : end;
}
