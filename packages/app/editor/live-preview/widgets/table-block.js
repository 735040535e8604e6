// The rendered form of a Markdown table inside the editor.
export const TABLE_BLOCK_CLASS = 'cm-lp-table';

/** Fills a rendered block with a table's rendered HTML and marks it as a table block. */
export function renderTableBlock(block, html) {
  block.classList.add(TABLE_BLOCK_CLASS);
  block.innerHTML = html;
}
