/**
 * Bounds on the rasteriser's work over long text. It measures every text node word by word, a word
 * that wraps letter by letter, each measure costing time in proportion to its node's length; and
 * each band's raster parses every element that is painted. So the off-screen document's long text
 * is cut into short nodes, a run without blanks also where its lines end, many nodes are grouped
 * in spans, and each band's copy hides every element lying wholly outside the band: a band's work
 * follows what the band shows.
 */

/** The longest text node left whole; a longer one is cut after a blank, or within a run without one. */
export const TEXT_PIECE = 64;
/** Nodes cut at their line ends between two pauses of the work. */
const LINE_CUT_BATCH = 1000;
/** The characters of a long text node held by one span, so that a band hides the rest. */
export const GROUP_LENGTH = 1024;
/** The attribute naming the parts a band may hide, kept by the rasteriser's copy. */
export const PART_ATTRIBUTE = 'data-pdf-part';

const HTML_NAMESPACE = 'http://www.w3.org/1999/xhtml';
const RAW_TEXT_PARENTS = new Set(['STYLE', 'SCRIPT', 'TEXTAREA', 'TITLE', 'OPTION', 'NOSCRIPT', 'TEMPLATE']);
const JOINED = /[\p{M}\u200d\ufe00-\ufe0f\udc00-\udfff]/u;

const isBlank = (code) => code === 32 || (code >= 9 && code <= 13) || code === 0x200b;
const BLANK = /[\s\u200b]/;

/** Whether a cut before `index` would split a character or a letter from its marks. */
function joined(text, index) {
  return JOINED.test(text[index]) || text.charCodeAt(index - 1) === 0x200d;
}

/** The text cut into pieces of at most `piece` characters, after a blank where one falls. */
export function textPieces(text, piece = TEXT_PIECE) {
  const pieces = [];
  let start = 0;
  while (text.length - start > piece) {
    let cut = start + piece;
    while (cut > start && !isBlank(text.charCodeAt(cut - 1))) cut -= 1;
    if (cut === start) {
      cut = start + piece;
      while (cut > start + 1 && joined(text, cut)) cut -= 1;
    }
    pieces.push(text.slice(start, cut));
    start = cut;
  }
  pieces.push(text.slice(start));
  return pieces;
}

function splittable(node) {
  const parent = node.parentElement;
  return node.data.length > TEXT_PIECE && parent?.namespaceURI === HTML_NAMESPACE && !RAW_TEXT_PARENTS.has(parent.tagName);
}

/** The pieces as nodes: text nodes, grouped in spans of about `GROUP_LENGTH` characters when many. */
function pieceNodes(document, pieces, length) {
  const fragment = document.createDocumentFragment();
  if (length <= GROUP_LENGTH) {
    for (const piece of pieces) fragment.append(piece);
    return fragment;
  }
  let group = null;
  let held = 0;
  for (const piece of pieces) {
    if (!group || held >= GROUP_LENGTH) {
      group = document.createElement('span');
      fragment.append(group);
      held = 0;
    }
    group.append(piece);
    held += piece.length;
  }
  return fragment;
}

/**
 * Cuts the long text nodes under `root` into pieces; the layout stays the same. Returns the pieces
 * that hold no blank, for `cutAtLineEnds` once the document is laid out.
 */
export function splitLongText(root) {
  const document = root.ownerDocument;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const long = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) if (splittable(node)) long.push(node);
  const runs = [];
  for (const node of long) {
    const fragment = pieceNodes(document, textPieces(node.data), node.data.length);
    const walkPieces = document.createTreeWalker(fragment, NodeFilter.SHOW_TEXT);
    for (let piece = walkPieces.nextNode(); piece; piece = walkPieces.nextNode()) if (piece.data.length > 1 && !BLANK.test(piece.data)) runs.push(piece);
    node.replaceWith(fragment);
  }
  return runs;
}

/**
 * The offsets where a laid-out text node's lines begin after its first, found by halving, measured
 * with `range` (one range for all: each live range is updated on every later change of the text).
 */
export function lineStarts(node, range = node.ownerDocument.createRange()) {
  const topAt = (offset) => {
    range.setStart(node, offset);
    range.setEnd(node, offset + 1);
    return range.getBoundingClientRect().top;
  };
  const starts = [];
  const search = (from, fromTop, to, toTop) => {
    if (Math.abs(toTop - fromTop) < 1) return;
    if (to - from === 1) {
      starts.push(to);
      return;
    }
    const middle = (from + to) >> 1;
    const middleTop = topAt(middle);
    search(from, fromTop, middle, middleTop);
    search(middle, middleTop, to, toTop);
  };
  const last = node.data.length - 1;
  search(0, topAt(0), last, topAt(last));
  return starts;
}

/**
 * Cuts each laid-out text node where its lines begin, so that the rasteriser measures it once per
 * line rather than letter by letter. Pauses between batches, so that the page keeps answering.
 */
export async function cutAtLineEnds(nodes, pause) {
  const range = nodes[0]?.ownerDocument.createRange();
  // Every node is measured before any is cut, so that one layout serves them all.
  const cuts = [];
  for (let i = 0; i < nodes.length; i += LINE_CUT_BATCH) {
    if (i > 0) await pause();
    for (const node of nodes.slice(i, i + LINE_CUT_BATCH)) cuts.push(node.isConnected ? lineStarts(node, range) : []);
  }
  for (let i = 0; i < nodes.length; i += LINE_CUT_BATCH) {
    await pause();
    for (let index = i; index < Math.min(nodes.length, i + LINE_CUT_BATCH); index += 1) {
      for (const offset of cuts[index].reverse()) nodes[index].splitText(offset);
    }
  }
}

/**
 * The element tree under `root` with each element's vertical extent, its own box joined with its
 * descendants', relative to the root's top; an element without any box has no extent. Every element
 * gets its number in `PART_ATTRIBUTE`.
 */
export function measureParts(root) {
  const origin = root.getBoundingClientRect().top;
  let count = 0;
  const measure = (element) => {
    element.setAttribute(PART_ATTRIBUTE, String(count));
    const part = { id: count, top: Infinity, bottom: -Infinity, children: [] };
    count += 1;
    const box = element.getBoundingClientRect();
    if (box.width > 0 || box.height > 0) {
      part.top = box.top - origin;
      part.bottom = box.bottom - origin;
    }
    for (const child of element.children) {
      const inner = measure(child);
      part.children.push(inner);
      part.top = Math.min(part.top, inner.top);
      part.bottom = Math.max(part.bottom, inner.bottom);
    }
    return part;
  };
  return [...root.children].map(measure);
}

/** The numbers of the outermost parts lying wholly outside [top, bottom]; parts across an edge are looked into. */
export function partsOutside(parts, top, bottom) {
  const outside = [];
  const visit = (part) => {
    if (part.top > part.bottom) return;
    if (part.bottom < top || part.top > bottom) outside.push(part.id);
    else for (const child of part.children) visit(child);
  };
  parts.forEach(visit);
  return outside;
}

/** Hides, in the rasteriser's copy under `root`, the parts of those numbers: still laid out, not painted. */
export function hideParts(root, ids) {
  const hidden = new Set(ids.map(String));
  for (const element of root.querySelectorAll(`[${PART_ATTRIBUTE}]`)) {
    if (hidden.has(element.getAttribute(PART_ATTRIBUTE))) element.style.visibility = 'hidden';
  }
}
