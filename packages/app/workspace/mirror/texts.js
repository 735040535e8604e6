/** Texts as the mirror compares, hashes and writes them: line ends as the workspace stores them. */
import { normalizeLineEnds } from '../line-ends.js';
import { getNoteContent } from '../notes.js';
import { SLICE_UNITS, nextTask } from './slices.js';

/** The note's text with its line ends made "\n". */
export function noteText(id) {
  return normalizeLineEnds(getNoteContent(id));
}

/** `normalizeLineEnds`, a slice at a time between the page's other tasks; a "\r\n" is never cut. */
export async function normalizeLineEndsInSlices(text) {
  if (text.length <= SLICE_UNITS) return normalizeLineEnds(text);
  const pieces = [];
  let changed = false;
  for (let start = 0; start < text.length; ) {
    if (start > 0) await nextTask();
    let end = Math.min(start + SLICE_UNITS, text.length);
    if (text.charCodeAt(end - 1) === 13 && text.charCodeAt(end) === 10) end += 1;
    const slice = text.slice(start, end);
    const piece = normalizeLineEnds(slice);
    changed ||= piece !== slice;
    pieces.push(piece);
    start = end;
  }
  // Joined only when some line end changed: the join copies the whole text in one go.
  return changed ? pieces.join('') : text;
}

/** The file's text with its line ends made "\n"; null when it cannot be read as text. */
export async function readFileText(disk, path) {
  let text;
  try {
    text = await disk.readText(path);
  } catch {
    return null;
  }
  return typeof text === 'string' ? normalizeLineEndsInSlices(text) : null;
}
