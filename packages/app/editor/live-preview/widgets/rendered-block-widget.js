// A table or a fenced code block shown rendered, as a block, while the caret is outside it.
import { WidgetType } from '@codemirror/view';
import { renderMarkdown } from '../../../markdown/renderer.js';
import { makeTableBlock } from './table-block.js';

/** Pixels per source line, the height guessed for a block before it has been drawn. */
const ESTIMATED_LINE_HEIGHT = 26;
/** How many rendered sources are kept, and the longest source kept. */
const KEPT_RENDERINGS = 200;
const LONGEST_KEPT_SOURCE = 20_000;

// The parsed HTML of recently drawn blocks by their source, the least recently used first: a block
// drawn again (scrolled back to, or left by the caret) is neither rendered nor parsed again.
const renderings = new Map();

/** The nodes of a rendered HTML text, parsed as a block's content. */
function parsed(html) {
  const holder = document.createElement('div');
  holder.innerHTML = html;
  const nodes = document.createDocumentFragment();
  nodes.append(...holder.childNodes);
  return nodes;
}

/**
 * The rendered nodes of a block's Markdown source, a copy of its own for each drawing. Sources with
 * an image are rendered each time, as an attachment's address may come in later.
 */
function renderedBlockContent(source) {
  const kept = renderings.get(source);
  if (kept !== undefined) {
    renderings.delete(source);
    renderings.set(source, kept);
    return kept.cloneNode(true);
  }
  const nodes = parsed(renderMarkdown(source));
  if (source.length > LONGEST_KEPT_SOURCE || source.includes('![')) return nodes;
  renderings.set(source, nodes);
  if (renderings.size > KEPT_RENDERINGS) renderings.delete(renderings.keys().next().value);
  return nodes.cloneNode(true);
}

function insideCodeCopyButton(target) {
  const element = target?.nodeType === 1 ? target : target?.parentElement;
  return Boolean(element?.closest?.('.code-copy'));
}

/** The rendering of a block's Markdown source; kind is "table" or "code". */
export class RenderedBlockWidget extends WidgetType {
  constructor(source, kind) {
    super();
    this.source = source;
    this.kind = kind;
  }

  eq(other) {
    return other instanceof RenderedBlockWidget && other.source === this.source && other.kind === this.kind;
  }

  toDOM(view) {
    const block = document.createElement('div');
    block.className = 'cm-lp-block markdown-body';
    block.append(renderedBlockContent(this.source));
    if (this.kind === 'table') makeTableBlock(block, view);
    return block;
  }

  get estimatedHeight() {
    let lines = 1;
    for (let i = this.source.indexOf('\n'); i >= 0; i = this.source.indexOf('\n', i + 1)) lines += 1;
    return lines * ESTIMATED_LINE_HEIGHT;
  }

  ignoreEvent(event) {
    // A table handles its own events; a code copy button has a page-wide handler.
    return this.kind === 'table' || insideCodeCopyButton(event.target);
  }
}
