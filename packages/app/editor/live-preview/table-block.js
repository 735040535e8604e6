// The rendered form of a Markdown table inside the editor.
import { renderMarkdown } from '../markdown/renderer.js';

export const TABLE_BLOCK_CLASS = 'cm-lp-table';

/** Fills a rendered block with the table of a Markdown source and marks it as a table block. */
export function renderTableBlock(block, source) {
  block.classList.add(TABLE_BLOCK_CLASS);
  block.innerHTML = renderMarkdown(source);
}
