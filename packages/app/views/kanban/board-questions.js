/** The questions the Kanban view asks before it creates, renames or deletes a board or a column. */
import { confirmDialog, promptDialog } from '../../ui/dialogs.js';
import {
  DEFAULT_BOARD_NAME,
  createBoard,
  deleteBoard,
  deleteColumn,
  renameBoard,
  renameColumn,
} from '../../workspace/boards/boards.js';

async function askName(options) {
  const answer = await promptDialog(options);
  const name = typeof answer === 'string' ? answer.trim() : '';
  return name === '' ? null : name;
}

/** Asks for a name and creates the board; its id, or null when cancelled. */
export async function askNewBoard() {
  const name = await askName({ title: 'Nouveau tableau', placeholder: 'Nom du tableau', defaultValue: DEFAULT_BOARD_NAME });
  return name === null ? null : createBoard(name);
}

/** Asks for a board's new name and renames it. */
export async function askRenameBoard(board) {
  const name = await askName({ title: 'Renommer le tableau', defaultValue: board.name });
  if (name !== null) renameBoard(board.id, name);
}

/** Asks before deleting a board with all its cards. */
export async function askDeleteBoard(board) {
  const confirmed = await confirmDialog({
    title: 'Supprimer le tableau ?',
    message: `« ${board.name} » et toutes ses cartes seront supprimés définitivement.`,
    confirmLabel: 'Supprimer',
    danger: true,
  });
  if (confirmed) deleteBoard(board.id);
}

/** Asks for a column's new title and renames it. */
export async function askRenameColumn(boardId, column) {
  const title = await askName({ title: 'Renommer la colonne', defaultValue: column.title });
  if (title !== null) renameColumn(boardId, column.id, title);
}

/** Asks before deleting a column with its cards. */
export async function askDeleteColumn(boardId, column) {
  const confirmed = await confirmDialog({
    title: 'Supprimer la colonne ?',
    message: `« ${column.title} » et ses ${column.cards.length} carte(s) seront supprimées.`,
    confirmLabel: 'Supprimer',
    danger: true,
  });
  if (confirmed) deleteColumn(boardId, column.id);
}
