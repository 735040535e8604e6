/** Texts as the mirror compares, hashes and writes them: line ends as the workspace stores them. */
import { normalizeLineEnds } from '../document/line-ends.js';
import { getNoteContent } from '../notes/notes.js';
import { SLICE_UNITS, nextTask } from './slices.js';

const isHigh = (c) => c >= 0xd800 && c <= 0xdbff;

/** The note's text with its line ends made "\n". */
export function noteText(id) {
  return normalizeLineEnds(getNoteContent(id));
}

/**
 * `normalizeLineEnds` of a text or of the text of its pieces in order, a slice at a time between
 * the page's other tasks: the text's pieces in order, never cut inside a "\r\n" or a pair; a text
 * as its one piece when no line end changed. The pieces are not joined: a join copies the whole
 * text in one go.
 */
export async function normalizeLineEndsInPieces(text) {
  const sources = typeof text === 'string' ? [text] : text;
  if (sources.length === 1 && sources[0].length <= SLICE_UNITS) return [normalizeLineEnds(sources[0])];
  const pieces = [];
  let changed = sources.length > 1;
  // A "\r" or the first half of a pair that ended a slice, put before the next.
  let held = '';
  let sinceTurn = 0;
  for (const source of sources) {
    for (let start = 0; start < source.length; ) {
      if (sinceTurn >= SLICE_UNITS) {
        await nextTask();
        sinceTurn = 0;
      }
      const end = Math.min(start + SLICE_UNITS - sinceTurn, source.length);
      sinceTurn += end - start;
      let slice = held + (start === 0 && end === source.length ? source : source.slice(start, end));
      const last = slice.charCodeAt(slice.length - 1);
      held = last === 13 || isHigh(last) ? slice.slice(-1) : '';
      if (held !== '') slice = slice.slice(0, -1);
      const piece = normalizeLineEnds(slice);
      changed ||= piece !== slice || held !== '';
      if (piece !== '') pieces.push(piece);
      start = end;
    }
  }
  if (held !== '') pieces.push(normalizeLineEnds(held));
  return changed || pieces.length !== 1 ? pieces : [text];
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
  const pieces = Array.isArray(text) && text.every((piece) => typeof piece === 'string');
  return typeof text === 'string' || pieces ? normalizeLineEndsInPieces(text) : null;
}

/** The file's text with its line ends made "\n"; null when it cannot be read as text. */
export async function readFileText(disk, path) {
  const pieces = await readFilePieces(disk, path);
  return pieces && joinedText(pieces);
}
