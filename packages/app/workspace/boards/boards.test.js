import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as Y from 'yjs';
import { boardsMap, workspaceDoc } from '../document/doc.js';
import {
  addCard,
  addColumn,
  appendColumnsFromSpec,
  boardColour,
  createBoard,
  createBoardFromSpec,
  deleteBoard,
  deleteCard,
  deleteColumn,
  getBoard,
  listBoards,
  moveCard,
  moveColumn,
  renameBoard,
  renameColumn,
  setCardDone,
  setColumnColour,
  updateCard,
} from './boards.js';

const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

beforeEach(() => {
  workspaceDoc.transact(() => {
    for (const key of [...boardsMap.keys()]) boardsMap.delete(key);
  });
  vi.useFakeTimers({ now: 1_000 });
});
afterEach(() => vi.useRealTimers());

const columnTitles = (boardId) => getBoard(boardId).columns.map((column) => column.title);
const cardTitles = (boardId, index = 0) => getBoard(boardId).columns[index].cards.map((card) => card.title);
const columnId = (boardId, index = 0) => getBoard(boardId).columns[index].id;

/** A board whose columns hold cards with the given titles, in order. */
function boardWith(...columns) {
  return createBoardFromSpec({
    name: 'Essai',
    columns: columns.map((titles, i) => ({ title: `C${i}`, cards: titles.map((title) => ({ title })) })),
  });
}

function countUpdates(operation) {
  let updates = 0;
  const onUpdate = () => {
    updates += 1;
  };
  workspaceDoc.on('update', onUpdate);
  try {
    operation();
  } finally {
    workspaceDoc.off('update', onUpdate);
  }
  return updates;
}

describe('board colours', () => {
  it.each([
    ['', 'var(--accent)'],
    ['orange', 'var(--accent)'],
    ['rouge', '#e0637c'],
    ['gris', '#8a92a3'],
    ['red;background:url(x)', 'var(--accent)'],
    [undefined, 'var(--accent)'],
    [42, 'var(--accent)'],
    ['constructor', 'var(--accent)'],
  ])('boardColour(%j) is %s', (name, colour) => {
    expect(boardColour(name)).toBe(colour);
  });

  it('gives the caller fallback for no colour', () => {
    expect(boardColour('', 'transparent')).toBe('transparent');
  });
});

describe('creating boards', () => {
  it('names a new board "Nouveau tableau" with the three default columns', () => {
    const id = createBoard();
    expect(id).toMatch(UUID);
    const board = getBoard(id);
    expect(board).toMatchObject({ id, name: 'Nouveau tableau', createdAt: 1_000 });
    expect(board.columns.map(({ title, color, cards }) => ({ title, color, cards }))).toEqual([
      { title: 'À faire', color: 'gris', cards: [] },
      { title: 'En cours', color: 'bleu', cards: [] },
      { title: 'Terminé', color: 'vert', cards: [] },
    ]);
    board.columns.forEach((column) => expect(column.id).toMatch(UUID));
  });

  it.each([
    ['an empty spec', {}, 'Tableau', [{ title: 'À faire', color: 'gris', cards: [] }]],
    ['no spec at all', undefined, 'Tableau', [{ title: 'À faire', color: 'gris', cards: [] }]],
    [
      'an unknown colour and a missing title',
      { name: '  Lancement ', columns: [{ color: 'orange' }, { title: ' Fait ', color: 'rouge' }] },
      'Lancement',
      [
        { title: 'Colonne', color: '', cards: [] },
        { title: 'Fait', color: 'rouge', cards: [] },
      ],
    ],
  ])('builds a board from %s', (_, spec, name, columns) => {
    const board = getBoard(createBoardFromSpec(spec));
    expect(board.name).toBe(name);
    expect(board.columns.map(({ title, color, cards }) => ({ title, color, cards }))).toEqual(columns);
  });

  it('keeps the card specs with a title, trimmed, and their dates unchanged', () => {
    const id = createBoardFromSpec({
      columns: [{ title: 'A', cards: [{ title: ' Rédiger ', content: ' texte ', start: '2026-03-01', due: 'bientôt' }, { title: '  ' }, {}, null] }],
    });
    expect(getBoard(id).columns[0].cards).toEqual([
      { id: expect.stringMatching(UUID), title: 'Rédiger', content: 'texte', done: false, labels: [], start: '2026-03-01', due: 'bientôt', noteId: '' },
    ]);
  });

  it('appends spec columns to an existing board and ignores a missing one', () => {
    const id = createBoard();
    appendColumnsFromSpec(id, [{ title: 'Plus tard', cards: [{ title: 'x' }] }]);
    expect(columnTitles(id)).toEqual(['À faire', 'En cours', 'Terminé', 'Plus tard']);
    expect(cardTitles(id, 3)).toEqual(['x']);
    expect(() => appendColumnsFromSpec('missing', [{ title: 'y' }])).not.toThrow();
  });

  it('lists the boards oldest first', () => {
    vi.setSystemTime(5_000);
    const later = createBoard('Plus récent');
    vi.setSystemTime(2_000);
    const earlier = createBoard('Ancien');
    expect(listBoards()).toEqual([
      { id: earlier, name: 'Ancien', createdAt: 2_000 },
      { id: later, name: 'Plus récent', createdAt: 5_000 },
    ]);
  });
});

describe('every operation is one document update', () => {
  it.each([
    ['createBoard', () => createBoard()],
    ['createBoardFromSpec', () => createBoardFromSpec({ columns: [{ title: 'A', cards: [{ title: 'a' }] }, { title: 'B' }] })],
    ['appendColumnsFromSpec', (b) => appendColumnsFromSpec(b, [{ title: 'X' }, { title: 'Y' }])],
    ['renameBoard', (b) => renameBoard(b, 'Nom')],
    ['addColumn', (b) => addColumn(b)],
    ['renameColumn', (b) => renameColumn(b, columnId(b), 'Titre')],
    ['setColumnColour', (b) => setColumnColour(b, columnId(b), 'cyan')],
    ['moveColumn', (b) => moveColumn(b, columnId(b), 2)],
    ['addCard', (b) => addCard(b, columnId(b), 'Carte')],
    ['updateCard', (b) => updateCard(b, columnId(b), getBoard(b).columns[0].cards[0].id, { title: 'T', due: '2026-01-02' })],
    ['setCardDone', (b) => setCardDone(b, columnId(b), getBoard(b).columns[0].cards[0].id, true)],
    ['moveCard', (b) => moveCard(b, columnId(b), getBoard(b).columns[0].cards[0].id, columnId(b, 1), 0)],
    ['deleteCard', (b) => deleteCard(b, columnId(b), getBoard(b).columns[0].cards[0].id)],
    ['deleteColumn', (b) => deleteColumn(b, columnId(b))],
    ['deleteBoard', (b) => deleteBoard(b)],
  ])('%s', (_, operation) => {
    const board = boardWith(['a', 'b'], ['c'], []);
    expect(countUpdates(() => operation(board))).toBe(1);
  });

  it.each([
    ['renameBoard of a missing board', () => renameBoard('missing', 'x')],
    ['addCard with a blank title', (b) => addCard(b, columnId(b), '   ')],
    ['addCard to a missing column', (b) => addCard(b, 'missing', 'x')],
    ['updateCard of a card in another column', (b) => updateCard(b, columnId(b, 1), getBoard(b).columns[0].cards[0].id, { title: 'x' })],
    ['moveCard to a missing column', (b) => moveCard(b, columnId(b), getBoard(b).columns[0].cards[0].id, 'missing', 0)],
    ['moveColumn of a missing column', (b) => moveColumn(b, 'missing', 0)],
    ['deleteColumn of a missing column', (b) => deleteColumn(b, 'missing')],
  ])('and none for %s', (_, operation) => {
    const board = boardWith(['a'], []);
    const before = JSON.stringify(getBoard(board));
    expect(countUpdates(() => operation(board))).toBe(0);
    expect(JSON.stringify(getBoard(board))).toBe(before);
  });
});

describe('columns', () => {
  it('adds "Nouvelle colonne" without colour, renames and recolours unchanged', () => {
    const id = createBoard();
    addColumn(id);
    const added = getBoard(id).columns[3];
    expect(added).toMatchObject({ title: 'Nouvelle colonne', color: '', cards: [] });
    renameColumn(id, added.id, '  Revue  ');
    setColumnColour(id, added.id, 'violet');
    expect(getBoard(id).columns[3]).toMatchObject({ title: '  Revue  ', color: 'violet' });
    setColumnColour(id, added.id, '<b>rouge</b>');
    expect(getBoard(id).columns[3].color).toBe('');
  });

  it.each([
    ['the first to the end', 0, 3, ['C1', 'C2', 'C0']],
    ['the last to the start', 2, 0, ['C2', 'C0', 'C1']],
    ['the first to between the others', 0, 2, ['C1', 'C0', 'C2']],
    ['a column onto its own place', 1, 1, ['C0', 'C1', 'C2']],
    ['a column just after itself', 1, 2, ['C0', 'C1', 'C2']],
    ['beyond the end', 0, 99, ['C1', 'C2', 'C0']],
    ['before the start', 2, -5, ['C2', 'C0', 'C1']],
  ])('moves %s', (_, from, to, titles) => {
    const id = boardWith(['a'], ['b'], ['c']);
    moveColumn(id, columnId(id, from), to);
    expect(columnTitles(id)).toEqual(titles);
  });

  it('keeps the ids of a moved column and of its cards', () => {
    const id = boardWith(['a', 'b'], []);
    const before = getBoard(id).columns[0];
    moveColumn(id, before.id, 2);
    expect(getBoard(id).columns[1]).toEqual(before);
  });

  it('deletes the first column of that id with its cards', () => {
    const id = boardWith(['a'], ['b']);
    deleteColumn(id, columnId(id, 0));
    expect(columnTitles(id)).toEqual(['C1']);
    expect(cardTitles(id)).toEqual(['b']);
  });
});

describe('cards', () => {
  it('adds a card with the trimmed title, the content as given and the defaults', () => {
    const id = createBoard();
    const column = columnId(id);
    vi.setSystemTime(3_000);
    const cardId = addCard(id, column, '  Rédiger  ', ' du texte\n');
    expect(cardId).toMatch(UUID);
    expect(getBoard(id).columns[0].cards).toEqual([
      { id: cardId, title: 'Rédiger', content: ' du texte\n', done: false, labels: [], start: '', due: '', noteId: '' },
    ]);
    const stored = boardsMap.get(id).get('columns').get(0).get('cards').get(0);
    expect([...stored.keys()]).toEqual(['id', 'title', 'content', 'done', 'labels', 'start', 'due', 'noteId', 'createdAt']);
    expect(stored.get('createdAt')).toBe(3_000);
  });

  it('takes the card options given', () => {
    const id = createBoard();
    const cardId = addCard(id, columnId(id), 'Note', '', { noteId: 'n1', due: '2026-05-01', labels: [{ color: 'bleu', text: 'web' }], done: true });
    expect(getBoard(id).columns[0].cards[0]).toEqual({
      id: cardId, title: 'Note', content: '', done: true, labels: [{ color: 'bleu', text: 'web' }], start: '', due: '2026-05-01', noteId: 'n1',
    });
  });

  it.each([
    ['a blank title', (b) => [b, columnId(b), ' \t ']],
    ['a missing column', (b) => [b, 'missing', 'Titre']],
    ['a missing board', () => ['missing', 'missing', 'Titre']],
  ])('adds nothing and returns the empty string for %s', (_, args) => {
    const id = createBoard();
    expect(addCard(...args(id))).toBe('');
    expect(getBoard(id).columns.every((column) => column.cards.length === 0)).toBe(true);
  });

  it('updates the patch fields in their types, keeps id and creation time, and ticks', () => {
    const id = boardWith(['a']);
    const column = columnId(id);
    const card = getBoard(id).columns[0].cards[0];
    updateCard(id, column, card.id, { title: 'b', id: 'other', createdAt: 9, labels: [{ color: 'vert', text: 'ok' }, 'bad'], start: 12 });
    setCardDone(id, column, card.id, true);
    expect(getBoard(id).columns[0].cards[0]).toEqual({ ...card, title: 'b', labels: [{ color: 'vert', text: 'ok' }], start: '', done: true });
    expect(boardsMap.get(id).get('columns').get(0).get('cards').get(0).get('createdAt')).toBe(1_000);
  });

  it('deletes a card of that column only', () => {
    const id = boardWith(['a', 'b'], ['c']);
    const [a] = getBoard(id).columns[0].cards;
    deleteCard(id, columnId(id, 1), a.id);
    expect(cardTitles(id)).toEqual(['a', 'b']);
    deleteCard(id, columnId(id, 0), a.id);
    expect(cardTitles(id)).toEqual(['b']);
  });

  it.each([
    ['within a column: the first to 2', 0, 0, 0, 2, [['b', 'a', 'c'], ['d']]],
    ['within a column: the first to the end', 0, 0, 0, 3, [['b', 'c', 'a'], ['d']]],
    ['within a column: the last to the top', 0, 2, 0, 0, [['c', 'a', 'b'], ['d']]],
    ['within a column: onto its own place', 0, 1, 0, 1, [['a', 'b', 'c'], ['d']]],
    ['within a column: just below itself', 0, 1, 0, 2, [['a', 'b', 'c'], ['d']]],
    ['across columns: to the top', 0, 1, 1, 0, [['a', 'c'], ['b', 'd']]],
    ['across columns: beyond the end appends', 0, 1, 1, 50, [['a', 'c'], ['d', 'b']]],
    ['across columns: a negative index goes first', 1, 0, 0, -1, [['d', 'a', 'b', 'c'], []]],
    ['across columns: into an empty column', 0, 0, 2, 0, [['b', 'c'], ['d'], ['a']]],
  ])('moves a card %s', (_, fromColumn, fromIndex, toColumn, toIndex, expected) => {
    const id = boardWith(['a', 'b', 'c'], ['d'], []);
    const card = getBoard(id).columns[fromColumn].cards[fromIndex];
    moveCard(id, columnId(id, fromColumn), card.id, columnId(id, toColumn), toIndex);
    expect(getBoard(id).columns.slice(0, expected.length).map((column) => column.cards.map((c) => c.title))).toEqual(expected);
  });

  it('keeps a moved card id, fields and creation time', () => {
    vi.setSystemTime(7_000);
    const id = createBoard();
    const cardId = addCard(id, columnId(id), 'a', 'texte', { labels: [{ color: 'jaune', text: 'x' }], due: '2026-01-01' });
    vi.setSystemTime(9_000);
    const before = getBoard(id).columns[0].cards[0];
    moveCard(id, columnId(id), cardId, columnId(id), 0);
    moveCard(id, columnId(id), cardId, columnId(id, 2), 0);
    expect(getBoard(id).columns[2].cards[0]).toEqual(before);
    const stored = boardsMap.get(id).get('columns').get(2).get('cards').get(0);
    expect(stored.get('createdAt')).toBe(7_000);
  });
});

describe('snapshots', () => {
  it('gives the same snapshot until the board changes, then new copies of the changed column only', () => {
    const id = boardWith(['a', 'b'], ['c']);
    const before = getBoard(id);
    expect(getBoard(id)).toBe(before);
    expect(Object.isFrozen(before) && Object.isFrozen(before.columns)).toBe(true);
    updateCard(id, before.columns[0].id, before.columns[0].cards[1].id, { labels: [{ color: 'vert', text: 'ok' }] });
    const after = getBoard(id);
    expect(after).not.toBe(before);
    expect(after.columns[1]).toBe(before.columns[1]);
    expect(after.columns[0].cards[0]).toBe(before.columns[0].cards[0]);
    expect(after.columns[0].cards[1].labels).toEqual([{ color: 'vert', text: 'ok' }]);
    renameBoard(id, 'Autre');
    expect(getBoard(id)).toMatchObject({ name: 'Autre', columns: after.columns });
  });

  it('shows each card id once, in its first copy, through any run of moves, additions, deletions and second copies', () => {
    let seed = 7;
    const random = (n) => {
      seed = (seed * 1_103_515_245 + 12_345) % 2_147_483_648;
      return seed % n;
    };
    const id = boardWith(['a', 'b', 'c'], ['d', 'e'], [], ['f']);
    const columnMaps = () => boardsMap.get(id).get('columns').toArray();
    /** The card ids each column should show, read from the shared maps as they are. */
    const shownIds = () => {
      const seen = new Set();
      return columnMaps().map((column) =>
        column
          .get('cards')
          .toArray()
          .map((card) => card.get('id'))
          .filter((cardId) => !seen.has(cardId) && seen.add(cardId)),
      );
    };
    for (let step = 0; step < 400; step += 1) {
      const { columns } = getBoard(id);
      const from = columns[random(columns.length)];
      const to = columns[random(columns.length)];
      const card = from.cards[random(from.cards.length)];
      const operation = random(4);
      if (operation === 0 && card) moveCard(id, from.id, card.id, to.id, random(to.cards.length + 1));
      else if (operation === 1) addCard(id, to.id, `n${step}`);
      else if (operation === 2 && card) deleteCard(id, from.id, card.id);
      else if (operation === 3 && card) {
        // A second copy under the same id, as two devices moving the card at once leave it.
        const cards = columnMaps().find((column) => column.get('id') === to.id).get('cards');
        workspaceDoc.transact(() => {
          const copy = new Y.Map();
          copy.set('id', card.id);
          copy.set('title', card.title);
          cards.insert(random(cards.length + 1), [copy]);
        });
      }
      expect(getBoard(id).columns.map((column) => column.cards.map((shown) => shown.id)), `step ${step}`).toEqual(shownIds());
    }
  });
});

describe('records from other devices', () => {
  /** A board stored with raw values, as another device could leave it. */
  function storeRawBoard(id, fields, columns) {
    workspaceDoc.transact(() => {
      const board = new Y.Map();
      for (const [key, value] of Object.entries(fields)) board.set(key, value);
      if (columns !== undefined) board.set('columns', columns);
      boardsMap.set(id, board);
    });
  }
  const rawMap = (fields) => {
    const map = new Y.Map();
    for (const [key, value] of Object.entries(fields)) map.set(key, value);
    return map;
  };
  const rawArray = (items) => {
    const array = new Y.Array();
    array.push(items);
    return array;
  };

  it('gives every field of the wrong type its default', () => {
    const card = rawMap({ id: 7, title: ['x'], content: { a: 1 }, done: 'true', labels: 'rouge', start: 20260101, due: null, noteId: { id: 'n' } });
    const labelled = rawMap({
      id: 'c2', title: 'ok', done: true,
      labels: [{ color: 'rouge', text: 'urgent' }, { color: '<img src=x onerror=alert(1)>', text: 'mal' }, { color: 'bleu', text: 3 }, null, 'vert', ['bleu', 'x']],
    });
    const column = rawMap({ id: 'col', title: 12, color: 'url(javascript:alert(1))', cards: rawArray([card, labelled, 'not a card', 5]) });
    storeRawBoard('raw', { name: { evil: true }, createdAt: 'yesterday' }, rawArray([column, 'nope', rawMap({ id: 'empty', cards: 'nope' })]));
    expect(getBoard('raw')).toEqual({
      id: 'raw',
      name: '',
      createdAt: 0,
      columns: [
        {
          id: 'col', title: '', color: '',
          cards: [
            { id: '', title: '', content: '', done: false, labels: [], start: '', due: '', noteId: '' },
            { id: 'c2', title: 'ok', content: '', done: true, labels: [{ color: 'rouge', text: 'urgent' }, { color: '', text: 'mal' }], start: '', due: '', noteId: '' },
          ],
        },
        { id: 'empty', title: '', color: '', cards: [] },
      ],
    });
    expect(listBoards()).toEqual([{ id: 'raw', name: '', createdAt: 0 }]);
  });

  it('reads a board without columns, and skips entries that are not boards', () => {
    storeRawBoard('bare', { name: 'Nu' });
    workspaceDoc.transact(() => boardsMap.set('junk', 'not a board'));
    expect(getBoard('bare')).toEqual({ id: 'bare', name: 'Nu', createdAt: 0, columns: [] });
    expect(getBoard('junk')).toBeNull();
    expect(getBoard('missing')).toBeNull();
    expect(listBoards().map((board) => board.id)).toEqual(['bare']);
    expect(() => addCard('bare', 'x', 'y')).not.toThrow();
  });

  it('reads a card without labels or noteId with their defaults', () => {
    const column = rawMap({ id: 'col', title: 'A', cards: rawArray([rawMap({ id: 'c', title: 't' })]) });
    storeRawBoard('old', { name: 'Ancien', createdAt: 1 }, rawArray([column]));
    expect(getBoard('old').columns[0].cards[0]).toEqual({ id: 'c', title: 't', content: '', done: false, labels: [], start: '', due: '', noteId: '' });
  });

  it('moves a card without creation time and gives it one', () => {
    const column = rawMap({ id: 'col', title: 'A', cards: rawArray([rawMap({ id: 'c', title: 't' })]) });
    storeRawBoard('old', { name: 'Ancien', createdAt: 1 }, rawArray([column, rawMap({ id: 'col2', cards: new Y.Array() })]));
    vi.setSystemTime(4_000);
    moveCard('old', 'col', 'c', 'col2', 0);
    expect(boardsMap.get('old').get('columns').get(1).get('cards').get(0).get('createdAt')).toBe(4_000);
  });
});

describe('two devices', () => {
  /** A second copy of the workspace modules: its own document, as on another device. */
  async function secondDevice() {
    vi.resetModules();
    const doc = await import('../document/doc.js');
    const boards = await import('./boards.js');
    return { doc: doc.workspaceDoc, boards };
  }
  const exchange = (a, b) => {
    const fromA = Y.encodeStateAsUpdate(a, Y.encodeStateVector(b));
    const fromB = Y.encodeStateAsUpdate(b, Y.encodeStateVector(a));
    Y.applyUpdate(b, fromA);
    Y.applyUpdate(a, fromB);
  };

  it('shows a card moved on both devices at once only once', async () => {
    const other = await secondDevice();
    expect(other.doc).not.toBe(workspaceDoc);
    const id = boardWith(['a', 'b'], [], []);
    exchange(workspaceDoc, other.doc);
    const board = getBoard(id);
    const card = board.columns[0].cards[0];
    moveCard(id, board.columns[0].id, card.id, board.columns[1].id, 0);
    other.boards.moveCard(id, board.columns[0].id, card.id, board.columns[2].id, 0);
    exchange(workspaceDoc, other.doc);
    const here = getBoard(id);
    expect(here).toEqual(other.boards.getBoard(id));
    const copies = here.columns.flatMap((column) => column.cards).filter((c) => c.id === card.id);
    expect(copies).toHaveLength(1);
    expect(boardsMap.get(id).get('columns').toArray().reduce((n, column) => n + column.get('cards').length, 0)).toBe(3);
  });

  it('shows the other copy of a card moved on both devices once its first copy is deleted', async () => {
    const other = await secondDevice();
    const id = boardWith(['a', 'b'], [], []);
    exchange(workspaceDoc, other.doc);
    const [from, first, second] = getBoard(id).columns.map((column) => column.id);
    const card = getBoard(id).columns[0].cards[0];
    moveCard(id, from, card.id, first, 0);
    other.boards.moveCard(id, from, card.id, second, 0);
    exchange(workspaceDoc, other.doc);
    const shownIn = () => getBoard(id).columns.map((column) => column.cards.filter((c) => c.id === card.id).length);
    expect(shownIn()).toEqual([0, 1, 0]);
    deleteCard(id, first, card.id);
    expect(shownIn()).toEqual([0, 0, 1]);
    moveCard(id, second, card.id, first, 0);
    expect(shownIn()).toEqual([0, 1, 0]);
  });

  it('shows a column moved on both devices at once only once', async () => {
    const other = await secondDevice();
    const id = boardWith(['a'], ['b'], ['c']);
    exchange(workspaceDoc, other.doc);
    const first = columnId(id, 0);
    moveColumn(id, first, 3);
    other.boards.moveColumn(id, first, 2);
    exchange(workspaceDoc, other.doc);
    expect(columnTitles(id).filter((title) => title === 'C0')).toHaveLength(1);
    expect(getBoard(id)).toEqual(other.boards.getBoard(id));
  });

  it('keeps cards added to one column on both devices', async () => {
    const other = await secondDevice();
    const id = createBoard();
    exchange(workspaceDoc, other.doc);
    addCard(id, columnId(id), 'ici');
    other.boards.addCard(id, columnId(id), 'là-bas');
    exchange(workspaceDoc, other.doc);
    expect(cardTitles(id).sort()).toEqual(['ici', 'là-bas']);
  });

  it('reads a card edited on either device afresh, also inside an observer of the boards', async () => {
    const other = await secondDevice();
    const id = boardWith(['a']);
    const column = columnId(id);
    const cardId = getBoard(id).columns[0].cards[0].id;
    exchange(workspaceDoc, other.doc);
    const seen = [];
    const observer = () => seen.push(getBoard(id).columns[0].cards[0].title);
    boardsMap.observeDeep(observer);
    try {
      expect(getBoard(id).columns[0].cards[0].title).toBe('a');
      other.boards.updateCard(id, column, cardId, { title: 'de là-bas', labels: [{ color: 'cyan', text: 'x' }] });
      exchange(workspaceDoc, other.doc);
      expect(getBoard(id).columns[0].cards[0]).toMatchObject({ title: 'de là-bas', labels: [{ color: 'cyan', text: 'x' }] });
      updateCard(id, column, cardId, { title: 'ici' });
      expect(getBoard(id).columns[0].cards[0].title).toBe('ici');
      expect(seen).toEqual(['de là-bas', 'ici']);
    } finally {
      boardsMap.unobserveDeep(observer);
    }
  });

  it('loses a card added on one device to a column deleted on the other', async () => {
    const other = await secondDevice();
    const id = createBoard();
    exchange(workspaceDoc, other.doc);
    const column = columnId(id);
    deleteColumn(id, column);
    other.boards.addCard(id, column, 'perdue');
    exchange(workspaceDoc, other.doc);
    expect(addCard(id, column, 'trop tard')).toBe('');
    expect(getBoard(id).columns.flatMap((c) => c.cards)).toEqual([]);
  });
});
