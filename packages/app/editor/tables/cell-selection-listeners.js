// The page-wide keys and presses that copy or end a table's cell selection.
import { clearCellSelection, currentCellSelection } from './cell-selection.js';

let installed = false;

// The selection speaks for the copy key only while its editor (or its table) has the focus.
function ownsFocus(selection) {
  const owner = selection.wrap.closest('.cm-editor') ?? selection.wrap;
  const active = selection.wrap.ownerDocument.activeElement;
  return Boolean(active) && owner.contains(active);
}

function onCopy(event) {
  const selection = currentCellSelection();
  if (!selection || !selection.wrap.isConnected || !ownsFocus(selection) || !event.clipboardData) return;
  event.preventDefault();
  event.stopImmediatePropagation();
  event.clipboardData.clearData();
  event.clipboardData.setData('text/plain', selection.text);
  event.clipboardData.setData('text/html', selection.html);
}

function onMouseDown(event) {
  const selection = currentCellSelection();
  if (!selection) return;
  const table = selection.wrap.querySelector('table');
  if (!table || !(event.target instanceof Node) || !table.contains(event.target)) clearCellSelection();
}

function onKeyDown(event) {
  if (!currentCellSelection()) return;
  const typesOne = event.key.length === 1 && !event.ctrlKey && !event.metaKey;
  if (event.key === 'Escape' || typesOne) clearCellSelection();
}

function onFocusIn(event) {
  const selection = currentCellSelection();
  if (!selection) return;
  const owner = selection.wrap.closest('.cm-editor') ?? selection.wrap;
  if (!(event.target instanceof Node) || !owner.contains(event.target)) clearCellSelection();
}

/** Installs the listeners once, on the window, in the capture phase. */
export function installCellSelectionListeners() {
  if (installed || typeof window === 'undefined') return;
  installed = true;
  window.addEventListener('copy', onCopy, true);
  window.addEventListener('mousedown', onMouseDown, true);
  window.addEventListener('keydown', onKeyDown, true);
  window.addEventListener('focusin', onFocusIn, true);
}
