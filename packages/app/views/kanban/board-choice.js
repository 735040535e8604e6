/** Which board the Kanban view shows, and the last one it showed, kept across visits. */
import { readText, writeText } from '../../platform/local-store.js';

export const LAST_BOARD_KEY = 'orvanne.lastBoard';

/** The id of the board last shown, or null. */
export function readLastBoard() {
  const id = readText(LAST_BOARD_KEY);
  return typeof id === 'string' && id !== '' ? id : null;
}

/** Remembers the board shown. */
export function writeLastBoard(id) {
  writeText(LAST_BOARD_KEY, id);
}

/** The board to show: the selected one while it exists, else the oldest, else none. */
export function chooseBoard(selectedId, boards) {
  if (boards.length === 0) return null;
  return boards.some((board) => board.id === selectedId) ? selectedId : boards[0].id;
}
