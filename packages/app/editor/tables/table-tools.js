// The rendered table's tool bar, its double-click to edit and the selection of cells by pointer.
import { COPY_FEEDBACK_MS } from '../../markdown/code-copy.js';
import { installCellSelectionListeners } from './cell-selection-listeners.js';
import { clearCellSelection, currentCellSelection, selectTableCells } from './cell-selection.js';
import { writeRichClipboard } from './rich-clipboard.js';
import { tableRangeAt } from './table-source.js';

const COPY_LABEL = 'Copier';
const COPIED_LABEL = 'Copié';
const COPY_FAILED_LABEL = 'Copie impossible';
const COPY_TITLE = 'Copier le tableau (Markdown, et tableau mis en forme pour Word, Notion, un mail)';
const EDIT_LABEL = 'Modifier';
const EDIT_TITLE = 'Modifier le tableau en Markdown (ou double-clic)';
const EQUIPPED = 'tableTools';

/** The cell press being dragged: { wrap, table, anchor }, or null. */
let press = null;
let pressListener = false;

function forgetPressOnRelease() {
  if (pressListener) return;
  pressListener = true;
  window.addEventListener('mouseup', () => {
    press = null;
  });
}

function toolButton(label, title) {
  const button = document.createElement('button');
  button.type = 'button';
  button.className = 'cm-lp-table-btn';
  button.textContent = label;
  button.title = title;
  return button;
}

function showCopied(button, ok) {
  clearTimeout(Number(button.dataset.resetTimer));
  button.textContent = ok ? COPIED_LABEL : COPY_FAILED_LABEL;
  button.classList.toggle('is-done', ok);
  const timer = setTimeout(() => {
    button.textContent = COPY_LABEL;
    button.classList.remove('is-done');
  }, COPY_FEEDBACK_MS);
  button.dataset.resetTimer = String(timer);
}

function cellCoords(target, table) {
  const element = target instanceof Element ? target : target?.parentElement;
  const cell = element?.closest('td, th');
  if (!cell || !table.contains(cell)) return null;
  const row = cell.parentElement;
  return { r: Array.prototype.indexOf.call(table.rows, row), c: cell.cellIndex };
}

function editTable(view, wrap) {
  if (currentCellSelection()?.wrap === wrap) clearCellSelection();
  view.dispatch({ selection: { anchor: view.posAtDOM(wrap) } });
  view.focus();
}

async function copyTable(view, wrap, button) {
  const { from, to } = tableRangeAt(view.state, view.posAtDOM(wrap));
  const source = view.state.sliceDoc(from, to).replace(/\n+$/, '');
  const ok = await writeRichClipboard(source, wrap.querySelector('table')?.outerHTML ?? '');
  showCopied(button, ok);
}

function equipCellSelection(view, wrap, table) {
  table.addEventListener('mousedown', (event) => {
    if (event.button !== 0 || event.detail > 1) return;
    const anchor = cellCoords(event.target, table);
    if (!anchor) return;
    event.preventDefault();
    // The copy key belongs to the selection only while the editor has the focus.
    if (!view.hasFocus) view.focus();
    press = { wrap, table, anchor };
    selectTableCells(wrap, table, anchor, anchor);
  });
  table.addEventListener('mousemove', (event) => {
    if (!press || press.table !== table || (event.buttons & 1) === 0) return;
    const head = cellCoords(event.target, table);
    if (head) selectTableCells(wrap, table, press.anchor, head);
  });
}

/** Puts the tool bar on a rendered table block and makes its cells selectable; once per block. */
export function equipTableBlock(view, wrap) {
  if (wrap.dataset[EQUIPPED]) return;
  wrap.dataset[EQUIPPED] = '1';
  installCellSelectionListeners();
  forgetPressOnRelease();
  const tools = document.createElement('div');
  tools.className = 'cm-lp-table-tools';
  const copy = toolButton(COPY_LABEL, COPY_TITLE);
  const edit = toolButton(EDIT_LABEL, EDIT_TITLE);
  tools.append(copy, edit);
  wrap.prepend(tools);
  copy.addEventListener('click', () => copyTable(view, wrap, copy));
  edit.addEventListener('click', () => editTable(view, wrap));
  wrap.addEventListener('dblclick', (event) => {
    if (tools.contains(event.target)) return;
    event.preventDefault();
    editTable(view, wrap);
  });
  const table = wrap.querySelector('table');
  if (table) equipCellSelection(view, wrap, table);
}
