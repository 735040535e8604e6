// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { boardsMap, workspaceDoc } from '../../workspace/document/doc.js';
import { addCard, createBoard, getBoard, moveCard, renameColumn, setCardDone, setColumnColour, updateCard } from '../../workspace/boards/boards.js';
import { nextPaint } from '../../platform/after-next-paint.js';
import { mountForTest } from '../../ui/test-mount.js';
import { KanbanView } from './KanbanView.jsx';

let mounted;
beforeEach(() => {
  localStorage.clear();
  workspaceDoc.transact(() => {
    for (const key of [...boardsMap.keys()]) boardsMap.delete(key);
  });
});
afterEach(() => mounted?.unmount());

let run = 0;
/**
 * Two boards made elsewhere (as stored by an earlier page), the older first, with ids new to the
 * document: a record from a fresh document under a key deleted here could read as still deleted.
 */
function storedBoards() {
  run += 1;
  const ids = { old: `ancien-${run}`, recent: `recent-${run}` };
  const doc = new Y.Doc();
  doc.transact(() => {
    for (const [id, name, createdAt] of [[ids.old, 'Ancien', 1_000], [ids.recent, 'Récent', 2_000]]) {
      const board = new Y.Map();
      board.set('id', id);
      board.set('name', name);
      board.set('createdAt', createdAt);
      board.set('columns', new Y.Array());
      doc.getMap('boards').set(id, board);
    }
  });
  return { ids, update: Y.encodeStateAsUpdate(doc) };
}

const selectedTab = () => document.querySelector('.kanban-tab.active')?.textContent;

describe('KanbanView board choice', () => {
  it('shows the last board once the stored boards arrive after the first render', () => {
    const { ids, update } = storedBoards();
    localStorage.setItem('orvanne.lastBoard', ids.recent);
    mounted = mountForTest(<KanbanView onOpenNote={() => {}} />);
    expect(document.querySelector('.kanban-view .empty-card')).not.toBeNull();
    act(() => Y.applyUpdate(workspaceDoc, update));
    expect(selectedTab()).toBe('Récent');
    expect(localStorage.getItem('orvanne.lastBoard')).toBe(ids.recent);
  });

  it('shows and remembers the oldest board when the last one is gone', () => {
    localStorage.setItem('orvanne.lastBoard', 'effacé');
    const { ids, update } = storedBoards();
    act(() => Y.applyUpdate(workspaceDoc, update));
    mounted = mountForTest(<KanbanView onOpenNote={() => {}} />);
    expect(selectedTab()).toBe('Ancien');
    expect(localStorage.getItem('orvanne.lastBoard')).toBe(ids.old);
  });
});

describe('KanbanView following its board', () => {
  const columnHeads = () =>
    [...document.querySelectorAll('.kanban-col-head')].map((head) => ({
      title: head.querySelector('.kanban-col-title').textContent,
      count: head.querySelector('.kanban-col-count').textContent,
      colour: head.querySelector('.kanban-col-dot').dataset.empty === 'true' ? '' : 'set',
    }));
  const tiles = () =>
    Object.fromEntries(
      [...document.querySelectorAll('.kanban-kpi .stat-tile')].map((tile) => [
        tile.querySelector('.stat-tile-label').textContent,
        tile.querySelector('.stat-tile-value').textContent,
      ]),
    );
  const bars = () =>
    [...document.querySelectorAll('.kanban-kpi .barchart-row')].map((row) => [
      row.querySelector('.barchart-label').textContent,
      row.querySelector('.barchart-val').textContent,
      row.querySelector('.barchart-bar').style.width,
    ]);
  /** The bars the heads call for: each column's title and count, scaled to the largest count. */
  const barsOfHeads = () => {
    const heads = columnHeads();
    const scale = Math.max(1, ...heads.map((head) => Number(head.count)));
    return heads.map((head) => [head.title, head.count, `${(Number(head.count) / scale) * 100}%`]);
  };
  const cardTitles = (index) => [...document.querySelectorAll('.kanban-cards')[index].querySelectorAll('.kanban-card-title')].map((t) => t.textContent);

  it('shows every change of the board in the heads and cards, and in the tiles and bars from the next frame, whichever part it touches', async () => {
    const id = createBoard('Suivi');
    const [todo, doing] = getBoard(id).columns.map((column) => column.id);
    const first = addCard(id, todo, 'Un');
    addCard(id, todo, 'Deux');
    mounted = mountForTest(<KanbanView onOpenNote={() => {}} />);
    const steps = [
      [() => addCard(id, doing, 'Trois'), { heads: ['2', '1'], tiles: { Cartes: '3', Terminées: '0' } }],
      [() => setCardDone(id, todo, first, true), { heads: ['2', '1'], tiles: { Cartes: '3', Terminées: '1' } }],
      [() => moveCard(id, todo, first, doing, 0), { heads: ['1', '2'], titles: [['Deux'], ['Un', 'Trois']] }],
      [() => updateCard(id, doing, first, { title: 'Premier' }), { heads: ['1', '2'], titles: [['Deux'], ['Premier', 'Trois']] }],
      [() => renameColumn(id, todo, 'Idées'), { title: 'Idées', heads: ['1', '2'] }],
      [() => setColumnColour(id, todo, ''), { colour: '', heads: ['1', '2'] }],
    ];
    for (const [change, expected] of steps) {
      act(change);
      const heads = columnHeads();
      expect(heads.slice(0, 2).map((head) => head.count)).toEqual(expected.heads);
      if (expected.title) expect(heads[0].title).toBe(expected.title);
      if (expected.colour !== undefined) expect(heads[0].colour).toBe(expected.colour);
      if (expected.titles) expect([cardTitles(0), cardTitles(1)]).toEqual(expected.titles);
      await act(nextPaint);
      if (expected.tiles) expect(tiles()).toMatchObject(expected.tiles);
      expect(bars()).toEqual(barsOfHeads());
    }
  });
});
