// A table or a fenced code block shown rendered, as a block, while the caret is outside it.
import { WidgetType } from '@codemirror/view';
import { renderMarkdown } from '../markdown/renderer.js';
import { renderTableBlock } from './table-block.js';

/** Pixels per source line, the height guessed for a block before it has been drawn. */
const ESTIMATED_LINE_HEIGHT = 26;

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

  toDOM() {
    const block = document.createElement('div');
    block.className = 'cm-lp-block markdown-body';
    if (this.kind === 'table') renderTableBlock(block, this.source);
    else block.innerHTML = renderMarkdown(this.source);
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
