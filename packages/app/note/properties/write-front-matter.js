// Writing a note's property block back into its text.
import { getNoteText, touchNote, transact } from '../../workspace/notes/store.js';
import { parseFrontMatter, serializeFrontMatter } from '../../workspace/notes/frontmatter.js';

/**
 * Replaces the note's property block with `entries` in one transaction (no entries: no block),
 * then bumps its modification time. A note without text is left alone.
 */
export function writeFrontMatter(noteId, entries) {
  const text = getNoteText(noteId);
  if (!text) return;
  const current = text.toString();
  const { end } = parseFrontMatter(current);
  const block = serializeFrontMatter(entries);
  if (current.slice(0, end) === block) return;
  transact(() => {
    if (end > 0) text.delete(0, end);
    if (block) text.insert(0, block);
  });
  touchNote(noteId);
}
