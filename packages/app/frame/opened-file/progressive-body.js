// The rendered file put into the preview a slice at a time: the first screen shows at once and the
// window answers between slices, however long the file. Text too long to be laid out in one go
// (one huge word costs a browser far more than its length) is cut into blocks of its own.
import { boundaryAtOrBefore } from '../../workspace/document/text-boundary.js';

/** The characters put into the page per task. */
export const SLICE_LENGTH = 64 * 1024;
/** The longest text laid out as one block. */
export const TEXT_BLOCK_LENGTH = 16 * 1024;
/** The class of a block cut from a long text. */
export const TEXT_BLOCK_CLASS = 'opened-file-piece';

function textBlocks(document, text) {
  const blocks = [];
  for (let start = 0; start < text.length; ) {
    let end = Math.min(text.length, start + TEXT_BLOCK_LENGTH);
    if (end < text.length) end = Math.max(start + 1, boundaryAtOrBefore(text, end));
    const block = document.createElement('span');
    block.className = TEXT_BLOCK_CLASS;
    block.textContent = text.slice(start, end);
    blocks.push(block);
    start = end;
  }
  return blocks;
}

/** Cuts every text node under `root` longer than `TEXT_BLOCK_LENGTH` into blocks. */
export function cutLongText(root) {
  const document = root.ownerDocument;
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  const long = [];
  for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.data.length > TEXT_BLOCK_LENGTH) long.push(node);
  for (const node of long) node.replaceWith(...textBlocks(document, node.data));
}

/**
 * Moves the nodes of `source` into `target` in document order, pausing (a `yield`) each time about
 * `budget` characters were moved: a node that does not fit what is left is entered, its copy
 * without children put in place and its children moved into it.
 */
export function* moveInSlices(source, target, budget = SLICE_LENGTH) {
  let moved = 0;
  function* move(from, into) {
    while (from.firstChild) {
      const node = from.firstChild;
      const size = node.textContent.length;
      if (size > budget - moved && node.nodeType === Node.ELEMENT_NODE && node.firstChild) {
        const shell = node.cloneNode(false);
        into.append(shell);
        yield* move(node, shell);
        node.remove();
        continue;
      }
      into.append(node);
      moved += size;
      if (moved >= budget) {
        moved = 0;
        yield;
      }
    }
  }
  yield* move(source, target);
}

/**
 * Shows the HTML in `body`, the first slice at once and the rest in later tasks; `body` says
 * `aria-busy` until all is in. Returns the function that stops the filling.
 */
export function showProgressively(body, html) {
  const template = body.ownerDocument.createElement('template');
  template.innerHTML = html;
  cutLongText(template.content);
  body.replaceChildren();
  const slices = moveInSlices(template.content, body);
  let timer = 0;
  const step = () => {
    if (slices.next().done) body.removeAttribute('aria-busy');
    else timer = setTimeout(step, 0);
  };
  body.setAttribute('aria-busy', 'true');
  step();
  return () => clearTimeout(timer);
}
