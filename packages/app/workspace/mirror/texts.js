/** Texts as the mirror compares, hashes and writes them: line ends as the workspace stores them. */
import { normalizeLineEnds } from '../line-ends.js';
import { getNoteContent } from '../notes.js';
import { SLICE_UNITS, nextTask } from './slices.js';

const isHigh = (c) => c >= 0xd800 && c <= 0xdbff;

/** The note's text with its line ends made "\n". */
export function noteText(id) {
  return normalizeLineEnds(getNoteContent(id));
}

/**
 * `normalizeLineEnds`, a slice at a time between the page's other tasks: the text's pieces in
 * order, never cut inside a "\r\n" or a pair; the text itself as its one piece when no line end
 * changed. The pieces are not joined: a join copies the whole text in one go.
 */
export async function normalizeLineEndsInPieces(text) {
  if (text.length <= SLICE_UNITS) return [normalizeLineEnds(text)];
  const pieces = [];
  let changed = false;
  for (let start = 0; start < text.length; ) {
    if (start > 0) await nextTask();
    let end = Math.min(start + SLICE_UNITS, text.length);
    const last = text.charCodeAt(end - 1);
    if ((last === 13 && text.charCodeAt(end) === 10) || isHigh(last)) end += 1;
    const slice = text.slice(start, end);
    const piece = normalizeLineEnds(slice);
    changed ||= piece !== slice;
    pieces.push(piece);
    start = end;
  }
  return changed ? pieces : [text];
}

/** The pieces' text in one string. */
export const joinedText = (pieces) => (pieces.length === 1 ? pieces[0] : pieces.join(''));

/** The file's text with its line ends made "\n", in pieces as `normalizeLineEndsInPieces` gives them; null when it cannot be read as text. */
export async function readFilePieces(disk, path) {
  let text;
  try {
    text = await disk.readText(path);
  } catch {
    return null;
  }
  return typeof text === 'string' ? normalizeLineEndsInPieces(text) : null;
}

/** The file's text with its line ends made "\n"; null when it cannot be read as text. */
export async function readFileText(disk, path) {
  const pieces = await readFilePieces(disk, path);
  return pieces && joinedText(pieces);
}
