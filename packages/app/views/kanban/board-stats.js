/** Card statistics of one board or of all boards, and the cards due next. */
import { getBoard, listBoards } from '../../workspace/boards/boards.js';
import { DUE_SOON_DAYS, isDueSoon, isOverdue, parseYmd, todayYmd } from './card-dates.js';

/** How many cards upcoming lists show by default. */
export const UPCOMING_CARDS = 8;

// Per frozen card copy, kept while the card is unchanged: its count on the day it was read, so that
// a changed column counts again only its changed cards.
const countedCards = new WeakMap();

/** The count a card goes to on `today`: 'done', 'overdue', 'soon' or 'open'. */
function countOf(card, today) {
  const counted = countedCards.get(card);
  if (counted?.today === today) return counted.count;
  let count = 'open';
  if (card.done === true) count = 'done';
  else if (isOverdue(card.due, card.done, today)) count = 'overdue';
  else if (isDueSoon(card.due, card.done, DUE_SOON_DAYS, today)) count = 'soon';
  if (typeof card === 'object' && card !== null && Object.isFrozen(card)) countedCards.set(card, { today, count });
  return count;
}

/** Counts over cards on `today`: total, done, overdue, soon, and active = total − done − overdue. */
export function cardStats(cards, today = todayYmd()) {
  const stats = { total: 0, done: 0, overdue: 0, soon: 0, active: 0 };
  for (const card of cards) {
    stats.total += 1;
    const count = countOf(card, today);
    if (count !== 'open') stats[count] += 1;
  }
  stats.active = stats.total - stats.done - stats.overdue;
  return stats;
}

/** Per column, in column order: title, colour name, number of cards and of done cards. */
export function columnStats(columns) {
  return columns.map((column) => ({
    title: column.title,
    color: column.color,
    count: column.cards.length,
    done: column.cards.filter((card) => card.done === true).length,
  }));
}

/** The cards of the columns, column by column. */
export function boardCards(columns) {
  return columns.flatMap((column) => column.cards);
}

/** Every card of every board as { boardId, boardName, colId, card }, boards oldest first. */
export function allCards() {
  const refs = [];
  for (const { id } of listBoards()) {
    const board = getBoard(id);
    if (!board) continue;
    for (const column of board.columns) {
      for (const card of column.cards) refs.push({ boardId: board.id, boardName: board.name, colId: column.id, card });
    }
  }
  return refs;
}

/** `cardStats` over the cards of all boards. */
export function globalCardStats() {
  return cardStats(allCards().map((ref) => ref.card));
}

/** The first `n` open cards with a due date, soonest (overdue ones first), in board order on ties. */
export function upcomingCards(n = UPCOMING_CARDS) {
  const due = allCards().filter(({ card }) => card.done !== true && parseYmd(card.due) !== null);
  // Array sort is stable: cards due the same day keep board, column and card order.
  due.sort((a, b) => (a.card.due < b.card.due ? -1 : a.card.due > b.card.due ? 1 : 0));
  return due.slice(0, Math.max(0, n));
}
