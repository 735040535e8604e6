/** The printable HTML of the timeline, exported as a PDF. Every text is escaped; colours come from the table. */
import { escapeHtml } from '../../markdown/escape-html.js';
import { boundaryAtOrBefore } from '../../workspace/document/text-boundary.js';
import { exportHtmlToPdf } from '../../pdf/pdf-export.js';
import { formatShortDate, todayYmd } from '../kanban/card-dates.js';
import { tableColour } from '../print/board-print.js';
import { barSpan, ganttRange } from './gantt-model.js';

/** The printed track's inner width: the 606 px document less the 150 px labels and a 1 px border. */
export const GANTT_PRINT_TRACK_WIDTH = 455;
const DEFAULT_BAR_COLOUR = '#4c8cff';
const MIN_BAR_WIDTH = 5;
/** Far more than the one clipped line of a label shows: the rest is left out, not laid out. */
export const GANTT_PRINT_LABEL_LENGTH = 200;

const oneDecimal = (value) => (Math.round(value * 10) / 10).toFixed(1);
const labelText = (title) => (title.length > GANTT_PRINT_LABEL_LENGTH ? title.slice(0, boundaryAtOrBefore(title, GANTT_PRINT_LABEL_LENGTH)) : title);

/** The timeline of the items as printable HTML, with the range it spans. */
export function ganttPrintHtml(items, today = todayYmd()) {
  const { first, last, days } = ganttRange(items, today, { before: 1, after: 2 });
  const perDay = GANTT_PRINT_TRACK_WIDTH / days;
  const rows = items.map((item) => {
    const span = barSpan(item.start, item.end, first, last);
    const left = span.left * perDay;
    const width = Math.max(MIN_BAR_WIDTH, span.days * perDay);
    const colour = tableColour(item.colColor, DEFAULT_BAR_COLOUR);
    const style = `left:${oneDecimal(left)}px;width:${oneDecimal(width)}px;background:${colour}${item.card.done ? ';opacity:.5' : ''}`;
    return `<div class="gp-row"><div class="gp-label">${escapeHtml(labelText(item.card.title))}</div><div class="gp-track"><div class="gp-bar" style="${style}"></div></div></div>`;
  });
  const caption = `<div class="gp-caption">${escapeHtml(`${formatShortDate(first)} → ${formatShortDate(last)}`)}</div>`;
  return `<div class="gantt-print">${caption}${rows.join('')}</div>`;
}

/** Exports the timeline of the items as the PDF "Gantt"; returns at once. */
export function printGantt(items) {
  void exportHtmlToPdf('Gantt', ganttPrintHtml(items), 'markdown-body', true);
}
