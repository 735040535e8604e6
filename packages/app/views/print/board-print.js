/** The printable HTML of a Kanban board, exported as a PDF. Every text is escaped; colours come from the table. */
import { BOARD_COLOURS } from '../../workspace/boards/boards.js';
import { plainExcerpt } from '../../workspace/search/excerpt.js';
import { escapeHtml } from '../../markdown/escape-html.js';
import { exportHtmlToPdf } from '../../pdf/pdf-export.js';
import { formatShortDate } from '../kanban/card-dates.js';
import { checklistProgress } from '../kanban/subtasks.js';

const UNKNOWN_LABEL_COLOUR = '#8a92a3';
const BODY_EXCERPT = 300;

/** The table's colour of a name, or `fallback` for no colour or a name not in the table. */
export function tableColour(name, fallback = null) {
  const entry = BOARD_COLOURS.find((candidate) => candidate.name === name && candidate.name !== '');
  return entry ? entry.colour : fallback;
}

const dot = (colour) => `<span class="print-dot" style="background:${colour}"></span>`;

function cardMeta(card) {
  const parts = [];
  if (card.due) parts.push(`échéance ${formatShortDate(card.due)}`);
  const progress = checklistProgress(card.content);
  if (progress.total > 0) parts.push(`${progress.done}/${progress.total}`);
  return parts.join(' · ');
}

function cardHtml(card) {
  const labels = card.labels.map((label) => dot(tableColour(label.color, UNKNOWN_LABEL_COLOUR))).join('');
  const title = `<strong${card.done ? ' style="text-decoration:line-through"' : ''}>${escapeHtml(card.title)}</strong>`;
  const meta = cardMeta(card);
  const body = card.content.trim() ? `<div class="print-card-body">${escapeHtml(plainExcerpt(card.content, BODY_EXCERPT))}</div>` : '';
  return `<div class="print-card"${card.done ? ' style="opacity:.55"' : ''}>${labels}${title}${
    meta ? `<div class="print-card-meta">${escapeHtml(meta)}</div>` : ''
  }${body}</div>`;
}

function columnHtml(column) {
  const colour = tableColour(column.color);
  const head = `<h3>${colour ? dot(colour) : ''}${escapeHtml(column.title)} <span class="print-count">${column.cards.length}</span></h3>`;
  return `<div class="print-col">${head}${column.cards.map(cardHtml).join('')}</div>`;
}

/** The board as printable HTML. */
export function boardPrintHtml(board) {
  return `<div class="print-board">${board.columns.map(columnHtml).join('')}</div>`;
}

/** Exports the board as a PDF headed and named by the board's name; returns at once. */
export function printBoard(board) {
  if (!board) return;
  void exportHtmlToPdf(board.name, boardPrintHtml(board), 'markdown-body', true);
}
