/** One note out as a Markdown file, dropped Markdown files in as notes. */
import { transact } from '../document/doc.js';
import { normalizeLineEnds } from '../document/line-ends.js';
import { createNote, getNote, getNoteContent } from './notes.js';

export const IMPORTED_NOTE_TITLE = 'Note importée';

/** { filename, content } for downloading a note, or null for a missing note. */
export function exportNoteMarkdown(id) {
  const note = getNote(id);
  if (!note) return null;
  const base = note.title.replace(/[\\/:*?"<>|]/g, '-').trim() || 'note';
  return { filename: `${base}.md`, content: getNoteContent(id) };
}

/** Offers a text to the browser as a file download. */
export function downloadTextFile(filename, text, mime = 'text/markdown') {
  const blob = new Blob([text], { type: `${mime};charset=utf-8` });
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = filename;
  link.click();
  URL.revokeObjectURL(url);
}

/** Creates one note per file, with "\n" line ends, in one document update; returns how many were created. */
export function importMarkdownFiles(files, folderId = null) {
  let count = 0;
  transact(() => {
    for (const file of files) {
      const title = String(file.name).replace(/\.md$/i, '').trim() || IMPORTED_NOTE_TITLE;
      createNote({ title, content: normalizeLineEnds(String(file.content ?? '')), folderId });
      count += 1;
    }
  });
  return count;
}
