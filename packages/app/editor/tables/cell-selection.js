// A rectangle of cells selected in a rendered table, which the copy command then copies.

const SELECTED_CELL = 'is-cell-selected';
const BLOCK_WITH_SELECTION = 'has-cell-selection';
const ROOT_MODE = 'cell-select-mode';

/** The one cell selection of the page: { wrap, text, html }, or null. */
let tableCellSelection = null;

/** The current cell selection, or null. */
export function currentCellSelection() {
  return tableCellSelection;
}

/** A cell's rendered text on one line: line breaks and the blanks around them become one space. */
export function cellText(cell) {
  return (cell.textContent ?? '').replace(/\s*\n\s*/g, ' ').trim();
}

const escapeBars = (text) => text.replace(/\|/g, '\\|');
const markdownRow = (texts) => `| ${texts.join(' | ')} |`;

/** Removes the cell selection's marks and forgets it. */
export function clearCellSelection() {
  if (!tableCellSelection) return;
  const { wrap } = tableCellSelection;
  for (const cell of wrap.querySelectorAll(`.${SELECTED_CELL}`)) cell.classList.remove(SELECTED_CELL);
  wrap.classList.remove(BLOCK_WITH_SELECTION);
  wrap.ownerDocument.documentElement.classList.remove(ROOT_MODE);
  tableCellSelection = null;
}

function range(a, b) {
  const out = [];
  for (let i = Math.min(a, b); i <= Math.max(a, b); i += 1) out.push(i);
  return out;
}

/** Selects the rectangle of cells between an anchor and a head, each { r, c }, and makes it the page's selection. */
export function selectTableCells(wrap, table, anchor, head) {
  clearCellSelection();
  const rows = range(anchor.r, head.r);
  const columns = range(anchor.c, head.c);
  const cellAt = (r, c) => table.rows[r]?.cells[c] ?? null;
  for (const r of rows) {
    for (const c of columns) cellAt(r, c)?.classList.add(SELECTED_CELL);
  }
  wrap.classList.add(BLOCK_WITH_SELECTION);
  wrap.ownerDocument.documentElement.classList.add(ROOT_MODE);

  let text;
  let html;
  if (rows.length === 1 && columns.length === 1) {
    const cell = cellAt(rows[0], columns[0]);
    text = cell ? cellText(cell) : '';
    html = cell ? cell.innerHTML : '';
  } else {
    const bodyRows = rows.filter((r) => r !== 0);
    const texts = (r) => columns.map((c) => escapeBars(cellText(cellAt(r, c) ?? { textContent: '' })));
    const inner = (r, c) => cellAt(r, c)?.innerHTML ?? '';
    text = [
      markdownRow(texts(0)),
      markdownRow(columns.map(() => '---')),
      ...bodyRows.map((r) => markdownRow(texts(r))),
    ].join('\n');
    const headHtml = `<tr>${columns.map((c) => `<th>${inner(0, c)}</th>`).join('')}</tr>`;
    const bodyHtml = bodyRows.map((r) => `<tr>${columns.map((c) => `<td>${inner(r, c)}</td>`).join('')}</tr>`).join('');
    html = `<table><thead>${headHtml}</thead><tbody>${bodyHtml}</tbody></table>`;
  }
  tableCellSelection = { wrap, text, html };
  return tableCellSelection;
}
