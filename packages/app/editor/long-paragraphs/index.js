// A Markdown parser extension for very long paragraphs: their inline content is parsed in pieces
// that end where the inline parse is closed, each piece kept by its text, so that typing in a
// paragraph of a million characters parses again only the piece around the change. The syntax
// tree holds the nodes the parser gives the whole paragraph: a piece ends only where the parse of
// the text before cannot be changed by what follows (see clean-end.js); each piece's nodes sit
// under one node without a name, which the tree's readers pass through.
//
// The parser's own inline pass keeps every link opener and resolves them against each other, so
// that its time grows with the square of the number of links in a paragraph; parsed in pieces the
// work stays proportional to the text.
import { NodeType, Tree } from '@lezer/common';
import { pieceParser } from './piece-parser.js';
import { endsClean } from './clean-end.js';
import { PieceCache } from './piece-cache.js';

/** Paragraphs shorter than this are parsed by the parser as usual. */
export const LONG_PARAGRAPH_LENGTH = 8192;
/** A piece is at least this long; its end is looked for from there on. */
const SHORTEST_PIECE = 512;
/** About one place to cut in this many ends a piece (a power of two). */
const CUT_RARITY = 128;
/** A piece without a place of that kind before this length ends at the first place to cut. */
const LONG_PIECE = 16384;
/** A piece that keeps failing to close is the rest of the paragraph once it passes this length. */
const LONGEST_PIECE = 65536;
/** The characters of piece texts kept in each of the cache's two generations. */
const CACHE_CHARACTERS = 4_000_000;
/** The characters before a place to cut whose hash ranks it. */
const HASHED = 32;
/** The characters before a place to cut searched for a bracket still open. */
const BRACKET_WINDOW = 256;
const FNV_OFFSET = 0x811c9dc5 | 0;
const FNV_PRIME = 0x01000193;

const CONTAINERS = new Set(['Document', 'ListItem', 'BulletList', 'OrderedList']);

const isSpace = (code) => code === 32 || code === 10 || code === 9 || code === 13;

/**
 * Whether a place to cut, after a space or a line break and before a character that is not a
 * space, ends at `pos` and is one of the rare ones, by a hash of the characters before it. The
 * choice reads only those characters, so that a change leaves the places elsewhere as they were.
 */
function placeAt(text, pos) {
  const before = text.charCodeAt(pos - 1);
  if ((before !== 32 && before !== 10) || isSpace(text.charCodeAt(pos))) return 0;
  let hash = FNV_OFFSET;
  for (let k = Math.max(0, pos - 1 - HASHED); k < pos - 1; k += 1) hash = Math.imul(hash ^ text.charCodeAt(k), FNV_PRIME);
  hash ^= hash >>> 15;
  return (hash & (CUT_RARITY - 1)) === 0 ? 2 : 1;
}

/**
 * Whether a bracket or a parenthesis opened in the `BRACKET_WINDOW` characters before `pos` is
 * still open there: a piece ending inside a link does not end closed, and its parse would be lost.
 */
function inBrackets(text, pos) {
  let squares = 0;
  let rounds = 0;
  for (let k = pos - 1, stop = Math.max(0, pos - BRACKET_WINDOW); k >= stop; k -= 1) {
    const code = text.charCodeAt(k);
    if (code === 93) squares += 1;
    else if (code === 41) rounds += 1;
    else if (code === 91) {
      if (squares === 0) return true;
      squares -= 1;
    } else if (code === 40) {
      if (rounds === 0) return true;
      rounds -= 1;
    }
  }
  return false;
}

/**
 * The end of the piece that a first attempt at `lo` or later would take: the first rare place to
 * cut from `lo` on, or, without one up to `hi`, the first place of any kind from `hi` on, passing
 * over places inside brackets; -1 when the text ends first. Reads the text only up to the end it
 * answers.
 */
function attemptEnd(text, lo, hi) {
  for (let pos = lo; pos < text.length; pos += 1) {
    const place = placeAt(text, pos);
    if ((place === 2 || (place === 1 && pos >= hi)) && !inBrackets(text, pos)) return pos;
  }
  return -1;
}

/** Whether a paragraph sits only in lists, so that its text holds no markup of a containing block. */
function plainContainers(cx) {
  for (let depth = 0; depth < cx.depth; depth += 1) if (!CONTAINERS.has(cx.parentType(depth).name)) return false;
  return true;
}

/**
 * The extension, given `inlineParser`: a Markdown parser with the editor's inline syntax and no
 * nested-language wrappers. `minLength` and `shortest` (the shortest piece) exist for tests.
 */
export function longParagraphs(inlineParser, { minLength = LONG_PARAGRAPH_LENGTH, shortest = SHORTEST_PIECE } = {}) {
  const pieces = pieceParser(inlineParser);
  const cache = new PieceCache(CACHE_CHARACTERS);
  const longPiece = Math.max(shortest, LONG_PIECE * (shortest / SHORTEST_PIECE));
  const longestPiece = Math.max(longPiece, LONGEST_PIECE * (shortest / SHORTEST_PIECE));

  /** The parse of a piece's text: its inline nodes under one node without a name, and whether it ends closed. */
  function parse(text) {
    const paragraph = pieces.parse(text);
    const { children, positions, length } = paragraph.tree;
    return { tree: new Tree(NodeType.none, children, positions, length), clean: endsClean(paragraph, text) };
  }

  /**
   * The piece of `text` from `from`: it ends at the first attempt's end when the text before
   * ends closed there; otherwise the next attempt starts twice as far from `from`, until the
   * piece would pass the longest length and takes the rest of the text.
   */
  function pieceAt(text, from) {
    const found = cache.find(text, from);
    if (found) return found;
    let lo = from + shortest;
    for (;;) {
      const end = lo - from > longestPiece ? -1 : attemptEnd(text, lo, from + Math.max(longPiece, 2 * (lo - from)));
      if (end < 0) return cache.add({ text: text.slice(from), rest: true, ...parse(text.slice(from)) });
      const slice = text.slice(from, end);
      const parsed = parse(slice);
      if (parsed.clean) return cache.add({ text: slice, rest: false, ...parsed });
      lo = from + 2 * (end - from);
    }
  }

  const paragraphs = {
    nextLine: () => false,
    finish(cx, leaf) {
      const { content, start } = leaf;
      if (content.length < minLength || cx.parser.nodeSet.types.length !== pieces.nodeSet.types.length || !plainContainers(cx)) {
        return false;
      }
      const elements = [];
      for (let from = 0; from < content.length; ) {
        const piece = pieceAt(content, from);
        elements.push(cx.elt(piece.tree, start + from));
        from += piece.text.length;
      }
      cx.addLeafElement(leaf, cx.elt('Paragraph', start, start + content.length, elements));
      return true;
    },
  };

  // Last among the leaf parsers, so that tables and task items keep theirs.
  return { parseBlock: [{ name: 'LongParagraph', leaf: () => paragraphs, after: 'TaskList' }] };
}
