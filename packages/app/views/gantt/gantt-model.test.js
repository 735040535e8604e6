import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { boardsMap, transact } from '../../workspace/document/doc.js';
import { addCard, createBoard, getBoard } from '../../workspace/boards/boards.js';
import { GANTT_ROW_HEIGHT, GANTT_SEPARATOR_HEIGHT, barSpan, dragDays, dragMode, draggedDates, ganttBlocks, ganttItems, ganttRange } from './gantt-model.js';

const TODAY = '2026-03-10';
const item = (start, end) => ({ start, end });

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 10, 12));
  transact(() => {
    for (const key of [...boardsMap.keys()]) boardsMap.delete(key);
  });
});
afterEach(() => vi.useRealTimers());

describe('bar drag arithmetic', () => {
  it.each([
    [47, 1],
    [15, 0],
    [-16, 0],
    [-17, -1],
    [64, 2],
  ])('a travel of %i px is %i day(s)', (dx, days) => {
    expect(dragDays(dx) + 0).toBe(days);
  });

  it.each([
    [8, 'l'],
    [48, 'move'],
    [88, 'r'],
    [9, 'move'],
    [87, 'move'],
  ])('a press %i px into a 96 px bar gives "%s"', (x, mode) => {
    expect(dragMode(x, 96)).toBe(mode);
  });

  it('moves both ends, or one end without passing the other', () => {
    const drag = { origStart: '2026-03-01', origEnd: '2026-03-03' };
    expect(draggedDates({ ...drag, mode: 'move' }, 47)).toEqual({ start: '2026-03-02', end: '2026-03-04' });
    // The left edge of a 3-day bar dragged 5 days right: one day, on the end date.
    expect(draggedDates({ ...drag, mode: 'l' }, 5 * 32)).toEqual({ start: '2026-03-03', end: '2026-03-03' });
    expect(draggedDates({ ...drag, mode: 'r' }, -10 * 32)).toEqual({ start: '2026-03-01', end: '2026-03-01' });
    expect(draggedDates({ ...drag, mode: 'r' }, 2 * 32)).toEqual({ start: '2026-03-01', end: '2026-03-05' });
  });
});

describe('ganttRange', () => {
  it('runs from two days before the first date to three days after the last or today', () => {
    expect(ganttRange([item('2026-02-01', '2026-02-05')], TODAY)).toEqual({ first: '2026-01-30', last: '2026-03-13', days: 43 });
    expect(ganttRange([], TODAY)).toEqual({ first: '2026-03-08', last: '2026-03-13', days: 6 });
  });

  it('holds a mistyped year within two years of today and ignores dates that do not parse', () => {
    const range = ganttRange([item('2026-03-01', '2206-03-05'), item('2026-03-02', '20260-03-05'), item('0206-01-01', '0206-01-02'), item('bad', 'bad')], TODAY);
    expect(range).toEqual({ first: '2024-03-10', last: '2028-03-09', days: 1461 });
  });
});

describe('barSpan', () => {
  it.each([
    ['a one-day bar', '2026-03-05', '2026-03-05', { left: 4, days: 1, cutStart: false, cutEnd: false }],
    ['a start after its due is one day at the start', '2026-03-05', '2026-03-02', { left: 4, days: 1, cutStart: false, cutEnd: false }],
    ['a bar past the end is cut there', '2026-03-08', '2027-01-01', { left: 7, days: 3, cutStart: false, cutEnd: true }],
    ['a bar before the start is cut there', '2020-01-01', '2026-03-02', { left: 0, days: 2, cutStart: true, cutEnd: false }],
    ['a bar wholly after the range sits on its last day', '2030-01-01', '2030-01-02', { left: 9, days: 1, cutStart: false, cutEnd: true }],
  ])('%s', (_name, start, end, span) => {
    expect(barSpan(start, end, '2026-03-01', '2026-03-10')).toEqual(span);
  });
});

describe('ganttItems', () => {
  it('lists dated cards by board, column and card, a one-date card as a one-day item', () => {
    const first = createBoard('Un');
    vi.advanceTimersByTime?.(1);
    vi.setSystemTime(new Date(2026, 2, 10, 13));
    const second = createBoard('Deux');
    const [todo, doing] = getBoard(first).columns;
    addCard(first, doing.id, 'b', '', { start: '2026-03-02', due: '2026-03-04' });
    addCard(first, todo.id, 'a', '', { due: '2026-03-05' });
    addCard(first, todo.id, 'sans date');
    addCard(second, getBoard(second).columns[0].id, 'c', '', { start: '2026-03-07' });
    const rows = ganttItems().map((row) => [row.boardName, row.card.title, row.start, row.end, row.colColor]);
    expect(rows).toEqual([
      ['Un', 'a', '2026-03-05', '2026-03-05', 'gris'],
      ['Un', 'b', '2026-03-02', '2026-03-04', 'bleu'],
      ['Deux', 'c', '2026-03-07', '2026-03-07', 'gris'],
    ]);
    expect(ganttItems(second).map((row) => row.card.title)).toEqual(['c']);
  });
});

describe('ganttBlocks', () => {
  const boardsOf = (...ids) => ids.map((boardId, index) => ({ boardId, card: { id: `k${index}` } }));
  it.each([
    ['separated, a board starting inside and one at a block edge', true, ['a', 'a', 'a', 'b', 'b', 'c', 'c'], [[1, 0, 0], [1, 0, 1], [0]]],
    ['one board or one board shown', false, ['a', 'a', 'b', 'b'], [[0, 0, 0], [0]]],
  ])('cuts %s into blocks with a separator before each board', (_name, separated, ids, expected) => {
    const blocks = ganttBlocks(boardsOf(...ids), separated, 3);
    expect(blocks.map((block) => block.rows.map((row) => Number(row.separator)))).toEqual(expected);
    expect(blocks.flatMap((block) => block.rows.map((row) => row.item.boardId))).toEqual(ids);
    expect(blocks.map((block) => block.height)).toEqual(
      expected.map((rows) => rows.reduce((sum, sep) => sum + GANTT_ROW_HEIGHT + sep * GANTT_SEPARATOR_HEIGHT, 0)),
    );
    expect(new Set(blocks.map((block) => block.key)).size).toBe(blocks.length);
  });
});
