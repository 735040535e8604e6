import * as Y from 'yjs';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { boardsMap, transact } from '../../workspace/document/doc.js';
import { addCard, createBoard, getBoard, setCardDone } from '../../workspace/boards/boards.js';
import { allCards, boardCards, cardStats, columnStats, globalCardStats, upcomingCards } from './board-stats.js';

const TODAY = '2026-06-10';
const card = (fields) => ({ id: fields.title, title: '', content: '', done: false, labels: [], start: '', due: '', noteId: '', ...fields });

beforeEach(() => {
  transact(() => [...boardsMap.keys()].forEach((key) => boardsMap.delete(key)));
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 5, 10, 9));
});
afterEach(() => vi.useRealTimers());

describe('cardStats', () => {
  it('counts a done card with a past due date only as done', () => {
    expect(cardStats([card({ title: 'a', done: true, due: '2026-01-01' })])).toEqual({ total: 1, done: 1, overdue: 0, soon: 0, active: 0 });
  });

  it('keeps due-soon cards among the active ones', () => {
    const cards = [card({ title: 'late', due: '2026-06-09' }), card({ title: 'soon', due: TODAY }), card({ title: 'undated' })];
    expect(cardStats(cards)).toEqual({ total: 3, done: 0, overdue: 1, soon: 1, active: 2 });
  });

  it('counts the same frozen cards again on another day', () => {
    const cards = [Object.freeze(card({ title: 'soon', due: '2026-06-11' })), Object.freeze(card({ title: 'later', due: '2026-06-20' }))];
    expect(cardStats(cards, TODAY)).toMatchObject({ overdue: 0, soon: 1 });
    expect(cardStats(cards, '2026-06-19')).toMatchObject({ overdue: 1, soon: 1 });
    expect(cardStats(cards)).toMatchObject({ overdue: 0, soon: 1 });
  });

  it('is all zeros without cards', () => {
    expect(cardStats([])).toEqual({ total: 0, done: 0, overdue: 0, soon: 0, active: 0 });
  });
});

describe('board statistics', () => {
  it('gives each column its counts and lists the cards column by column', () => {
    const id = createBoard();
    const [todo, doing] = getBoard(id).columns;
    const first = addCard(id, todo.id, 'Un');
    addCard(id, doing.id, 'Deux');
    addCard(id, todo.id, 'Trois');
    setCardDone(id, todo.id, first, true);
    const { columns } = getBoard(id);
    expect(columnStats(columns)).toEqual([
      { title: 'À faire', color: 'gris', count: 2, done: 1 },
      { title: 'En cours', color: 'bleu', count: 1, done: 0 },
      { title: 'Terminé', color: 'vert', count: 0, done: 0 },
    ]);
    expect(boardCards(columns).map((c) => c.title)).toEqual(['Un', 'Trois', 'Deux']);
  });

  it('walks every board oldest first, skipping a record that is no board', () => {
    vi.setSystemTime(new Date(2026, 5, 10, 10));
    const later = createBoard('Plus tard');
    vi.setSystemTime(new Date(2026, 5, 10, 9));
    const earlier = createBoard('Plus tôt');
    transact(() => boardsMap.set('cassé', new Y.Text('pas un tableau')));
    addCard(later, getBoard(later).columns[0].id, 'B');
    addCard(earlier, getBoard(earlier).columns[1].id, 'A');
    expect(allCards().map((ref) => [ref.boardName, ref.card.title])).toEqual([
      ['Plus tôt', 'A'],
      ['Plus tard', 'B'],
    ]);
    expect(allCards()[0].colId).toBe(getBoard(earlier).columns[1].id);
    expect(globalCardStats().total).toBe(2);
  });

  it('lists open cards with a date by due date, overdue first, board order on ties, at most n', () => {
    const id = createBoard();
    const col = getBoard(id).columns[0].id;
    const add = (title, due, done = false) => addCard(id, col, title, '', { due, done });
    add('aujourd’hui 1', TODAY);
    add('sans date', '');
    add('en retard', '2026-06-01');
    add('faite', '2026-05-01', true);
    add('aujourd’hui 2', TODAY);
    add('illisible', 'demain');
    add('plus tard', '2026-07-01');
    expect(upcomingCards().map((ref) => ref.card.title)).toEqual(['en retard', 'aujourd’hui 1', 'aujourd’hui 2', 'plus tard']);
    expect(upcomingCards(2).map((ref) => ref.card.title)).toEqual(['en retard', 'aujourd’hui 1']);
  });
});
