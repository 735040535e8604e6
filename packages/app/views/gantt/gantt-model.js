/**
 * The timeline's rows, its drawn range and the arithmetic of dragging a bar, all in calendar days
 * ("YYYY-MM-DD" strings) and screen pixels.
 */
import { getBoard, listBoards } from '../../workspace/boards/boards.js';
import { addDays, diffDays, parseYmd } from '../kanban/card-dates.js';

export const GANTT_DAY_WIDTH = 32;
export const GANTT_LABEL_WIDTH = 220;
/** Pixels at each end of a bar that resize it rather than move it. */
export const GANTT_EDGE_ZONE = 9;
/** How far from today the timeline draws: a mistyped year must not build a million day cells. */
export const GANTT_RANGE_LIMIT_DAYS = 730;
export const ALL_BOARDS = 'all';
/** Rows of the timeline, and their board separators, are drawn in blocks that are skipped out of sight. */
export const GANTT_BLOCK_ROWS = 20;
export const GANTT_ROW_HEIGHT = 34;
/** A separator's height, for the size of a block not drawn yet (a drawn block keeps its own). */
export const GANTT_SEPARATOR_HEIGHT = 21;

/** One row per card with a start or a due date, boards in creation order, then columns, then cards. */
export function ganttItems(filter = ALL_BOARDS) {
  const items = [];
  for (const summary of listBoards()) {
    if (filter !== ALL_BOARDS && summary.id !== filter) continue;
    const board = getBoard(summary.id);
    if (!board) continue;
    for (const column of board.columns) {
      for (const card of column.cards) {
        if (!card.start && !card.due) continue;
        items.push({
          boardId: board.id,
          boardName: board.name,
          colId: column.id,
          colColor: column.color,
          card,
          start: card.start || card.due,
          end: card.due || card.start,
        });
      }
    }
  }
  return items;
}

/**
 * The first and last day drawn: every item's dates and today, `before` days earlier and `after`
 * later, held within the limit either side of today. Dates that are no dates are left out.
 * Counted in days from today, since far dates do not compare as text.
 */
export function ganttRange(items, today, { before = 2, after = 3, limit = GANTT_RANGE_LIMIT_DAYS } = {}) {
  let low = 0;
  let high = 0;
  for (const item of items) {
    for (const date of [item.start, item.end]) {
      if (!parseYmd(date)) continue;
      const offset = diffDays(today, date);
      low = Math.min(low, offset);
      high = Math.max(high, offset);
    }
  }
  low = Math.max(low - before, -limit);
  high = Math.min(high + after, limit);
  return { first: addDays(today, low), last: addDays(today, high), days: high - low + 1 };
}

/**
 * A bar within the range, in days from its first day: held inside the range, with whether either
 * end was cut. A start after the end draws one day at the start; a date that is no date counts as
 * the first day.
 */
export function barSpan(start, end, first, last) {
  const lastDay = diffDays(first, last);
  const from = diffDays(first, start);
  const to = Math.max(from, diffDays(first, end));
  const cutStart = from < 0;
  const cutEnd = to > lastDay;
  const left = Math.min(Math.max(from, 0), lastDay);
  const right = Math.max(Math.min(to, lastDay), left);
  return { left, days: right - left + 1, cutStart, cutEnd };
}

/** The drag mode of a press `x` pixels from a bar's left edge. */
export function dragMode(x, width) {
  if (x < GANTT_EDGE_ZONE) return 'l';
  if (x > width - GANTT_EDGE_ZONE) return 'r';
  return 'move';
}

/** Whole days a pointer travel stands for. */
export function dragDays(dx) {
  return Math.round(dx / GANTT_DAY_WIDTH);
}

/** The dates of a dragged bar after `dx` pixels of travel. */
export function draggedDates(drag, dx) {
  const d = dragDays(dx);
  if (drag.mode === 'move') return { start: addDays(drag.origStart, d), end: addDays(drag.origEnd, d) };
  if (drag.mode === 'l') {
    const start = addDays(drag.origStart, d);
    return { start: start > drag.origEnd ? drag.origEnd : start, end: drag.origEnd };
  }
  const end = addDays(drag.origEnd, d);
  return { start: drag.origStart, end: end < drag.origStart ? drag.origStart : end };
}

/**
 * The rows cut into blocks of `size` items: each row tells whether its board's separator comes
 * before it (with `separated`, at each board's first item), each block its expected height.
 */
export function ganttBlocks(items, separated, size = GANTT_BLOCK_ROWS) {
  const blocks = [];
  items.forEach((item, index) => {
    if (index % size === 0) blocks.push({ key: `b${blocks.length}`, rows: [], height: 0 });
    const block = blocks.at(-1);
    const separator = separated && (index === 0 || items[index - 1].boardId !== item.boardId);
    block.rows.push({ item, separator });
    block.height += GANTT_ROW_HEIGHT + (separator ? GANTT_SEPARATOR_HEIGHT : 0);
  });
  return blocks;
}
