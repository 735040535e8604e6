/** Texts as the mirror compares, hashes and writes them: line ends as the workspace stores them. */
import { normalizeLineEnds } from '../line-ends.js';
import { getNoteContent } from '../notes.js';

/** The note's text with its line ends made "\n". */
export function noteText(id) {
  return normalizeLineEnds(getNoteContent(id));
}

/** The file's text with its line ends made "\n"; null when it cannot be read as text. */
export async function readFileText(disk, path) {
  try {
    const text = await disk.readText(path);
    return typeof text === 'string' ? normalizeLineEnds(text) : null;
  } catch {
    return null;
  }
}
