/**
 * Kanban boards: every operation the views perform on the `boards` map, each one document
 * transaction, and the plain snapshots they render from. Views never touch the shared maps.
 */
import * as Y from 'yjs';
import { boardsMap, transact, workspaceDoc } from '../document/doc.js';
import { newId } from '../document/ids.js';
import { readTime } from '../document/records.js';
import { isBoardColourName, readColourName } from './board-colours.js';
import { cloneCard, cloneColumn, columnCards, makeCard, makeColumn, readCard, readLabels, readRecordId } from './board-records.js';

export { BOARD_COLOURS, BOARD_COLOUR_NAMES, boardColour, isBoardColourName, readColourName } from './board-colours.js';
export { cloneCard, cloneColumn, makeCard, makeColumn, readCard, readLabels } from './board-records.js';
export { useBoardsVersion } from '../changes/hooks.js';

export const DEFAULT_BOARD_NAME = 'Nouveau tableau';
export const DEFAULT_COLUMNS = Object.freeze([
  Object.freeze({ title: 'À faire', color: 'gris' }),
  Object.freeze({ title: 'En cours', color: 'bleu' }),
  Object.freeze({ title: 'Terminé', color: 'vert' }),
]);
export const DEFAULT_COLUMN_TITLE = 'Nouvelle colonne';
export const SPEC_BOARD_NAME = 'Tableau';
export const SPEC_COLUMN_TITLE = 'Colonne';

const asString = (value) => (typeof value === 'string' ? value : '');
const trimmed = (value) => (typeof value === 'string' ? value.trim() : '');
const CARD_FIELD_WRITERS = Object.freeze({
  title: asString,
  content: asString,
  done: (value) => value === true,
  labels: readLabels,
  start: asString,
  due: asString,
  noteId: asString,
});
const clamp = (value, low, high) => Math.min(Math.max(value, low), high);
const asIndex = (value) => (Number.isFinite(value) ? Math.trunc(value) : Number.MAX_SAFE_INTEGER);

function boardMap(boardId) {
  const board = typeof boardId === 'string' ? boardsMap.get(boardId) : undefined;
  return board instanceof Y.Map ? board : null;
}

function boardColumns(board) {
  const columns = board?.get('columns');
  return columns instanceof Y.Array ? columns : null;
}

/** The index of the first map with that id in a shared array, or -1. */
function indexOfId(array, id) {
  if (!array || typeof id !== 'string') return -1;
  const items = array.toArray();
  return items.findIndex((item) => item instanceof Y.Map && readRecordId(item) === id);
}

function findColumn(boardId, columnId) {
  const columns = boardColumns(boardMap(boardId));
  const index = indexOfId(columns, columnId);
  return index < 0 ? null : columns.get(index);
}

function findCard(boardId, columnId, cardId) {
  const cards = columnCards(findColumn(boardId, columnId));
  const index = indexOfId(cards, cardId);
  return index < 0 ? null : { cards, index, card: cards.get(index) };
}

function storeBoard(name, columns) {
  const id = newId();
  transact(() => {
    const board = new Y.Map();
    board.set('id', id);
    board.set('name', name);
    board.set('createdAt', Date.now());
    board.set('columns', new Y.Array());
    boardsMap.set(id, board);
    board.get('columns').push(columns());
  });
  return id;
}

/** Creates a board with the three default columns; returns its id. */
export function createBoard(name = DEFAULT_BOARD_NAME) {
  return storeBoard(typeof name === 'string' ? name : DEFAULT_BOARD_NAME, () =>
    DEFAULT_COLUMNS.map((column) => makeColumn(column.title, column.color)),
  );
}

function columnFromSpec(spec) {
  const cardSpecs = Array.isArray(spec?.cards) ? spec.cards : [];
  const cards = [];
  for (const cardSpec of cardSpecs) {
    const title = trimmed(cardSpec?.title);
    if (!title) continue;
    cards.push(makeCard(title, trimmed(cardSpec.content), { start: cardSpec.start, due: cardSpec.due }));
  }
  return makeColumn(trimmed(spec?.title) || SPEC_COLUMN_TITLE, isBoardColourName(spec?.color) ? spec.color : '', cards);
}

const columnSpecs = (value) => (Array.isArray(value) ? value : []);

/** Creates a board from plain data (as the AI generation gives it); returns its id. */
export function createBoardFromSpec(spec) {
  const specs = columnSpecs(spec?.columns);
  return storeBoard(trimmed(spec?.name) || SPEC_BOARD_NAME, () =>
    specs.length === 0 ? [makeColumn(DEFAULT_COLUMNS[0].title, DEFAULT_COLUMNS[0].color)] : specs.map(columnFromSpec),
  );
}

/** Appends columns described as plain data to an existing board. */
export function appendColumnsFromSpec(boardId, specs) {
  const columns = boardColumns(boardMap(boardId));
  if (!columns) return;
  transact(() => columns.push(columnSpecs(specs).map(columnFromSpec)));
}

/** Removes a board with its columns and cards. */
export function deleteBoard(boardId) {
  if (boardMap(boardId)) transact(() => boardsMap.delete(boardId));
}

/** Sets a board's name as given. */
export function renameBoard(boardId, name) {
  const board = boardMap(boardId);
  if (board && typeof name === 'string') transact(() => board.set('name', name));
}

/** Appends a column without colour. */
export function addColumn(boardId, title = DEFAULT_COLUMN_TITLE) {
  const columns = boardColumns(boardMap(boardId));
  if (columns) transact(() => columns.push([makeColumn(typeof title === 'string' ? title : DEFAULT_COLUMN_TITLE)]));
}

/** Sets a column's title as given. */
export function renameColumn(boardId, columnId, title) {
  const column = findColumn(boardId, columnId);
  if (column && typeof title === 'string') transact(() => column.set('title', title));
}

/** Sets a column's colour name; a name not in the table means no colour. */
export function setColumnColour(boardId, columnId, colour) {
  const column = findColumn(boardId, columnId);
  if (column) transact(() => column.set('color', readColourName(colour)));
}

/** Removes the first column of that id with its cards. */
export function deleteColumn(boardId, columnId) {
  const columns = boardColumns(boardMap(boardId));
  const index = indexOfId(columns, columnId);
  if (index >= 0) transact(() => columns.delete(index, 1));
}

/** Moves a column to a drop position counted in the list before the move. */
export function moveColumn(boardId, columnId, targetIndex) {
  const columns = boardColumns(boardMap(boardId));
  const index = indexOfId(columns, columnId);
  if (index < 0) return;
  transact(() => {
    const clone = cloneColumn(columns.get(index));
    columns.delete(index, 1);
    const target = asIndex(targetIndex);
    columns.insert(clamp(index < target ? target - 1 : target, 0, columns.length), [clone]);
  });
}

/** Appends a card with the trimmed title; its id, or the empty string when nothing was added. */
export function addCard(boardId, columnId, title, content = '', options = {}) {
  const cards = columnCards(findColumn(boardId, columnId));
  const cardTitle = trimmed(title);
  if (!cards || !cardTitle) return '';
  const card = makeCard(cardTitle, content, options);
  transact(() => cards.push([card]));
  return readRecordId(card);
}

/** Sets each entry of the patch that is a card field, in that field's type; `id` and `createdAt` stay. */
export function updateCard(boardId, columnId, cardId, patch = {}) {
  const found = findCard(boardId, columnId, cardId);
  if (!found || patch === null || typeof patch !== 'object') return;
  transact(() => {
    for (const [key, value] of Object.entries(patch)) {
      const write = CARD_FIELD_WRITERS[key];
      if (write && value !== undefined) found.card.set(key, write(value));
    }
  });
}

/** Ticks or unticks a card. */
export function setCardDone(boardId, columnId, cardId, done) {
  updateCard(boardId, columnId, cardId, { done: done === true });
}

/** Removes a card from its column. */
export function deleteCard(boardId, columnId, cardId) {
  const found = findCard(boardId, columnId, cardId);
  if (found) transact(() => found.cards.delete(found.index, 1));
}

/** Moves a card to a drop position of a column, counted in that column before the move. */
export function moveCard(boardId, sourceColumnId, cardId, targetColumnId, targetIndex) {
  const found = findCard(boardId, sourceColumnId, cardId);
  const targetCards = columnCards(findColumn(boardId, targetColumnId));
  if (!found || !targetCards) return;
  const clone = cloneCard(found.card);
  transact(() => {
    found.cards.delete(found.index, 1);
    const target = asIndex(targetIndex);
    const sameColumn = found.cards === targetCards;
    const index = sameColumn && found.index < target ? target - 1 : target;
    targetCards.insert(clamp(index, 0, targetCards.length), [clone]);
  });
}

// Plain copies of card and column maps, kept until a transaction changes the map or anything in
// it: a board of thousands of cards is read again on every change of any one of them, and an
// unchanged column keeps its copy, so that the view draws it again only when it changed. Dropped
// before any observer runs, so that no observer reads a stale copy.
const plainCopies = new WeakMap();
workspaceDoc.on('beforeObserverCalls', (transaction) => {
  for (const changed of transaction.changed.keys()) {
    for (let type = changed; type && type !== boardsMap; type = type.parent) plainCopies.delete(type);
  }
});

function copyOf(map, read) {
  let copy = plainCopies.get(map);
  if (!copy) {
    copy = read(map);
    plainCopies.set(map, copy);
  }
  return copy;
}

const freezeCard = (card) => {
  const read = readCard(card);
  return Object.freeze({ ...read, labels: Object.freeze(read.labels.map((label) => Object.freeze(label))) });
};

/** A column's plain copy with every card map it holds, copies of one id included. */
const freezeColumn = (column) =>
  Object.freeze({
    id: readRecordId(column),
    title: asString(column.get('title')),
    color: readColourName(column.get('color')),
    cards: Object.freeze((columnCards(column)?.toArray() ?? []).filter((card) => card instanceof Y.Map).map((card) => copyOf(card, freezeCard))),
  });

/** Whether the id is one seen before in the board; notes it as seen. The empty id is never a copy. */
function seenBefore(seen, id) {
  if (id === '') return false;
  if (seen.has(id)) return true;
  seen.add(id);
  return false;
}

/**
 * Per board map: the snapshot last given, the column copies it was made of, and how many times each
 * card id occurs among them, kept up to date from the columns that changed, so that a change reads
 * again only its own column and not every card of the board.
 */
const boardSnapshots = new WeakMap();

function countCards(state, cards, step) {
  for (const card of cards) {
    if (card.id === '') continue;
    const before = state.idCounts.get(card.id) ?? 0;
    const after = before + step;
    if (after === 0) state.idCounts.delete(card.id);
    else state.idCounts.set(card.id, after);
    if (before < 2 && after >= 2) state.sharedIds += 1;
    else if (before >= 2 && after < 2) state.sharedIds -= 1;
  }
}

/**
 * Counts a column's new card list in place of its old one: only the run between their common start
 * and end, which a move, an addition or an edit leaves a card or two long.
 */
function countChangedCards(state, before, after) {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) start += 1;
  let endBefore = before.length;
  let endAfter = after.length;
  while (endBefore > start && endAfter > start && before[endBefore - 1] === after[endAfter - 1]) {
    endBefore -= 1;
    endAfter -= 1;
  }
  countCards(state, before.slice(start, endBefore), -1);
  countCards(state, after.slice(start, endAfter), 1);
}

/** Counts the board's new column copies in place of its old ones, a changed column against its own old copy. */
function countChangedColumns(state, before, after) {
  const kept = new Set(after);
  const counted = new Set(before);
  const gone = new Map();
  for (const copy of before) {
    if (kept.has(copy)) continue;
    if (copy.id !== '' && !gone.has(copy.id)) gone.set(copy.id, copy);
    else countCards(state, copy.cards, -1);
  }
  for (const copy of after) {
    if (counted.has(copy)) continue;
    const old = gone.get(copy.id);
    if (old) {
      gone.delete(copy.id);
      countChangedCards(state, old.cards, copy.cards);
    } else countCards(state, copy.cards, 1);
  }
  for (const copy of gone.values()) countCards(state, copy.cards, -1);
}

/** The column copies of a board, the first column of each id only. */
function columnCopies(board) {
  const seenColumns = new Set();
  const copies = [];
  for (const column of boardColumns(board)?.toArray() ?? []) {
    if (!(column instanceof Y.Map)) continue;
    // The id is read from the kept copy: only a changed column reads its map again.
    const copy = copyOf(column, freezeColumn);
    if (!seenBefore(seenColumns, copy.id)) copies.push(copy);
  }
  return copies;
}

/** The columns to show: each card id only in its first copy, read through every card only when some id occurs twice. */
function firstCardCopies(copies, sharedIds) {
  if (sharedIds === 0) return copies;
  const seenCards = new Set();
  return copies.map((copy) => {
    const firstCopies = copy.cards.filter((card) => !seenBefore(seenCards, card.id));
    return firstCopies.length === copy.cards.length ? copy : Object.freeze({ ...copy, cards: Object.freeze(firstCopies) });
  });
}

const sameList = (a, b) => a.length === b.length && a.every((item, index) => item === b[index]);

/**
 * A plain snapshot of a board, or null; the same frozen object while nothing in the board changed.
 * A card or column id seen before in the board (two devices moving it at once leave two copies)
 * shows only its first copy.
 */
export function getBoard(boardId) {
  const board = boardMap(boardId);
  if (!board) return null;
  const name = asString(board.get('name'));
  const createdAt = readTime(board.get('createdAt'));
  const copies = columnCopies(board);
  let state = boardSnapshots.get(board);
  if (!state) {
    state = { copies: [], idCounts: new Map(), sharedIds: 0, snapshot: null };
    boardSnapshots.set(board, state);
  }
  const last = state.snapshot;
  if (last && last.id === boardId && last.name === name && last.createdAt === createdAt && sameList(state.copies, copies)) return last;
  countChangedColumns(state, state.copies, copies);
  state.copies = copies;
  state.snapshot = Object.freeze({ id: boardId, name, createdAt, columns: Object.freeze(firstCardCopies(copies, state.sharedIds)) });
  return state.snapshot;
}

/** Every board as {id, name, createdAt}, the oldest first. */
export function listBoards() {
  const boards = [];
  boardsMap.forEach((board, id) => {
    if (board instanceof Y.Map) {
      boards.push({ id, name: asString(board.get('name')), createdAt: readTime(board.get('createdAt')) });
    }
  });
  return boards.sort((a, b) => a.createdAt - b.createdAt);
}
