// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { boardsMap, transact } from '../../workspace/document/doc.js';
import { addCard, createBoard, getBoard } from '../../workspace/boards/boards.js';
import * as boards from '../../workspace/boards/boards.js';
import { mountForTest } from '../../ui/test-mount.js';
import { GanttView } from './GanttView.jsx';

let mounted;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 10, 12));
  transact(() => {
    for (const key of [...boardsMap.keys()]) boardsMap.delete(key);
  });
});
afterEach(() => {
  mounted?.unmount();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function boardWithCard(name, title, dates) {
  const id = createBoard(name);
  const column = getBoard(id).columns[0];
  const cardId = addCard(id, column.id, title, '', dates);
  return { id, column: column.id, card: () => getBoard(id).columns[0].cards.find((card) => card.id === cardId) };
}

const bar = (title) => [...document.querySelectorAll('.gantt-bar')].find((element) => element.textContent === title);

/** A pointer event as the browser sends it; jsdom lays nothing out, so the bar's box is given. */
function pointer(target, type, clientX, pointerId = 1) {
  const event = new MouseEvent(type, { bubbles: true, cancelable: true, clientX, button: 0 });
  Object.defineProperty(event, 'pointerId', { value: pointerId });
  act(() => target.dispatchEvent(event));
}

function press(title, offset) {
  const element = bar(title);
  const width = parseFloat(element.style.width);
  element.getBoundingClientRect = () => ({ left: 100, width, top: 0, height: 24, right: 100 + width, bottom: 24 });
  pointer(element, 'pointerdown', 100 + offset);
  return element;
}

describe('GanttView', () => {
  it('shows the empty state without dated cards', () => {
    createBoard('Vide');
    mounted = mountForTest(<GanttView />);
    expect(document.querySelector('.empty-card h1').textContent).toBe('Diagramme de Gantt');
    expect(document.querySelector('.gantt-filter')).toBeNull();
    expect(document.querySelector('[aria-label="Exporter en PDF"]')).toBeNull();
  });

  it('draws the range to today + 3 days, weekends, today and the today line', () => {
    boardWithCard('Un', 'passé', { due: '2026-03-01' });
    mounted = mountForTest(<GanttView />);
    const days = [...document.querySelectorAll('.gantt-axis .gantt-day')];
    expect(days).toHaveLength(diff('2026-02-27', '2026-03-13') + 1);
    expect(days[0].querySelector('.gantt-month').textContent).toBe('févr.');
    expect(days.filter((day) => day.classList.contains('weekend')).map((day) => day.textContent.replace(/\D+/, ''))).toEqual(['28', '1', '7', '8']);
    expect(document.querySelector('.gantt-day.today .gantt-daynum').textContent).toBe('10');
    expect(document.querySelector('.gantt-today-line').style.left).toBe(`${220 + 11 * 32 + 16}px`);
    expect(bar('passé').style.left).toBe(`${2 * 32}px`);
    expect(bar('passé').style.width).toBe('32px');
  });

  it('shows board separators and the filter only with several boards and "Tous les tableaux"', () => {
    boardWithCard('Un', 'a', { due: '2026-03-11' });
    vi.setSystemTime(new Date(2026, 2, 10, 13));
    boardWithCard('Deux', 'b', { due: '2026-03-12' });
    mounted = mountForTest(<GanttView />);
    const select = document.querySelector('.gantt-filter');
    expect([...select.options].map((option) => option.textContent)).toEqual(['Tous les tableaux', 'Un', 'Deux']);
    expect([...document.querySelectorAll('.gantt-board-sep')].map((sep) => sep.textContent)).toEqual(['Un', 'Deux']);
    act(() => {
      select.value = select.options[2].value;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect(document.querySelectorAll('.gantt-board-sep')).toHaveLength(0);
    expect([...document.querySelectorAll('.gantt-bar')].map((element) => element.textContent)).toEqual(['b']);
  });

  it('moves a bar by whole days while dragging and writes once on release', () => {
    const board = boardWithCard('Un', 'tâche', { start: '2026-03-10', due: '2026-03-12' });
    const update = vi.spyOn(boards, 'updateCard');
    mounted = mountForTest(<GanttView />);
    const element = press('tâche', 48);
    pointer(element, 'pointermove', 148 + 15);
    expect(bar('tâche').title).toBe('10 mars → 12 mars');
    pointer(element, 'pointermove', 148 + 47);
    expect(bar('tâche').title).toBe('11 mars → 13 mars');
    // Drawn one day later: shifted from its stored place while dragged.
    expect([bar('tâche').style.left, bar('tâche').style.transform]).toEqual([`${2 * 32}px`, 'translateX(32px)']);
    expect(board.card().start).toBe('2026-03-10');
    pointer(element, 'pointerup', 148 + 47);
    pointer(element, 'lostpointercapture', 148 + 47);
    expect(update).toHaveBeenCalledTimes(1);
    expect([board.card().start, board.card().due]).toEqual(['2026-03-11', '2026-03-13']);
  });

  it('resizes from an edge without passing the other end', () => {
    const board = boardWithCard('Un', 'tâche', { start: '2026-03-10', due: '2026-03-12' });
    mounted = mountForTest(<GanttView />);
    const left = press('tâche', 8);
    pointer(left, 'pointermove', 108 + 5 * 32);
    pointer(left, 'pointerup', 108 + 5 * 32);
    expect([board.card().start, board.card().due]).toEqual(['2026-03-12', '2026-03-12']);
    const right = press('tâche', 32 - 8);
    pointer(right, 'pointermove', 124 + 2 * 32);
    pointer(right, 'pointerup', 124 + 2 * 32);
    expect([board.card().start, board.card().due]).toEqual(['2026-03-12', '2026-03-14']);
  });

  it.each([
    ['a press without movement', ['pointerup', 116]],
    ['a travel back to the start', ['pointermove', 200], ['pointermove', 116], ['pointerup', 116]],
    ['a cancelled pointer', ['pointermove', 200], ['pointercancel', 200]],
    ['a lost capture', ['pointermove', 200], ['lostpointercapture', 200]],
  ])('writes nothing to a card with both dates after %s', (_name, ...events) => {
    const board = boardWithCard('Un', 'tâche', { start: '2026-03-12', due: '2026-03-12' });
    const update = vi.spyOn(boards, 'updateCard');
    mounted = mountForTest(<GanttView />);
    const element = press('tâche', 16);
    for (const [type, x] of events) pointer(element, type, x);
    // A release after the drag ended writes nothing either.
    pointer(bar('tâche'), 'pointerup', 300);
    expect(update).not.toHaveBeenCalled();
    expect([board.card().start, board.card().due]).toEqual(['2026-03-12', '2026-03-12']);
    expect(bar('tâche').title).toBe('12 mars → 12 mars');
  });

  it.each([
    ['only a due date', { due: '2026-03-12' }],
    ['only a start date', { start: '2026-03-12' }],
  ])('gives a card with %s the other one on the same day after a press without movement', (_name, dates) => {
    const board = boardWithCard('Un', 'tâche', dates);
    const update = vi.spyOn(boards, 'updateCard');
    mounted = mountForTest(<GanttView />);
    pointer(press('tâche', 16), 'pointerup', 116);
    expect(update).toHaveBeenCalledTimes(1);
    expect([board.card().start, board.card().due]).toEqual(['2026-03-12', '2026-03-12']);
  });

  it('writes nothing to a card with one date when the pointer is cancelled', () => {
    const board = boardWithCard('Un', 'tâche', { due: '2026-03-12' });
    mounted = mountForTest(<GanttView />);
    pointer(press('tâche', 16), 'pointercancel', 116);
    expect([board.card().start, board.card().due]).toEqual(['', '2026-03-12']);
  });
});

function diff(a, b) {
  return Math.round((new Date(b) - new Date(a)) / 86_400_000);
}
