/** The dialog that adds a card linked to the note to a column of a board. */
import { useState } from 'react';
import { addCard, createBoard, getBoard, listBoards, useBoardsVersion } from '../workspace/boards/boards.js';
import { UNTITLED } from '../actions/note-actions.js';
import { ModalCard } from '../ui/ModalCard.jsx';
import { CloseIcon } from '../ui/icons.jsx';

/** Shown when the chosen column or board was removed (on another device) before the card got in. */
export const CARD_NOT_ADDED = "La carte n'a pas été ajoutée : cette colonne n'existe plus. Choisissez-en une autre.";

/** Adds the card; the place it went to, or null when nothing was added. */
function sendTo(board, column, title, noteId) {
  if (!board || !column) return null;
  return addCard(board.id, column.id, title, '', { noteId }) ? { board: board.name, column: column.title } : null;
}

function BoardColumns({ onChoose }) {
  return (
    <div className="kanban-picker-list">
      <p className="settings-note">Choisissez la colonne de destination :</p>
      {listBoards().map(({ id }) => {
        const board = getBoard(id);
        if (!board) return null;
        return (
          <div key={id} className="kanban-picker-board">
            <div className="kanban-picker-board-name">{board.name}</div>
            <div className="kanban-picker-cols">
              {board.columns.map((column, at) => (
                <button key={`${column.id}\n${at}`} type="button" className="ghost-btn sm" onClick={() => onChoose(board.id, column.id)}>
                  {column.title}
                </button>
              ))}
            </div>
          </div>
        );
      })}
    </div>
  );
}

export function SendToKanbanDialog({ noteId, noteTitle, onClose }) {
  useBoardsVersion();
  const [added, setAdded] = useState(null);
  const [failed, setFailed] = useState(false);
  const title = (typeof noteTitle === 'string' ? noteTitle.trim() : '') || UNTITLED;

  // The column is looked up again at the press: the list may be older than another device's change.
  const choose = (boardId, columnId) => {
    const board = getBoard(boardId);
    const place = sendTo(board, board?.columns.find((column) => column.id === columnId), title, noteId);
    setAdded(place);
    setFailed(place === null);
  };
  const createAndSend = () => {
    const board = getBoard(createBoard());
    const place = sendTo(board, board?.columns[0], title, noteId);
    setAdded(place);
    setFailed(place === null);
  };

  const hasBoards = listBoards().length > 0;
  return (
    <ModalCard className="kanban-picker" label="Envoyer vers un Kanban" onClose={onClose}>
      <div className="kanban-picker-head">
        <h3>Envoyer « {title} » vers un Kanban</h3>
        <button type="button" className="icon-btn" aria-label="Fermer" onClick={onClose}>
          <CloseIcon />
        </button>
      </div>
      {added ? (
        <div className="kanban-picker-done">
          <p>
            Ajoutée à « {added.board} › {added.column} ».
          </p>
          <button type="button" className="primary-btn" autoFocus onClick={onClose}>
            Fermer
          </button>
        </div>
      ) : (
        <>
          {failed && (
            <p className="kanban-picker-error" role="alert">
              {CARD_NOT_ADDED}
            </p>
          )}
          {hasBoards ? (
            <BoardColumns onChoose={choose} />
          ) : (
            <div className="kanban-picker-empty">
              <p>Aucun tableau pour l'instant.</p>
              <button type="button" className="primary-btn" onClick={createAndSend}>
                Créer un tableau et l'y ajouter
              </button>
            </div>
          )}
        </>
      )}
    </ModalCard>
  );
}
