/**
 * The dialog "Modifier la carte" of one card of the shown board. Title and description are edited
 * on a draft and written when their field is left or on "Fermer"; the other fields are written at
 * once. Only a field the user changed is written back.
 */
import { useCallback, useRef } from 'react';
import { deleteCard, setCardDone, updateCard } from '../../workspace/boards/boards.js';
import { ModalCard } from '../../ui/ModalCard.jsx';
import { TrashIcon } from '../../ui/icons.jsx';
import { CardChecklist } from './card-editor/CardChecklist.jsx';
import { CardDates } from './card-editor/CardDates.jsx';
import { CardLabels } from './card-editor/CardLabels.jsx';
import { CardNoteLink } from './card-editor/CardNoteLink.jsx';
import { useDraftField } from './card-editor/use-draft-field.js';

// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const TRASH = <TrashIcon />;

/** Rows of the description area. */
const BODY_ROWS = 5;

/** The card of the draft in the board snapshot, or null when it is no longer in that column. */
function liveCard(board, draft) {
  const column = board?.columns.find((col) => col.id === draft?.colId);
  return column?.cards.find((card) => card.id === draft.cardId) ?? null;
}

/**
 * The card editor, shown while the card of `draft` ({colId, cardId, title, content}) is in that
 * column of `board` (the view's `getBoard` snapshot). `onClose` ends the draft.
 */
export function CardEditor({ board, draft, onClose, onOpenNote }) {
  const card = liveCard(board, draft);
  if (!card) return null;
  return (
    <CardEditorDialog
      key={`${draft.colId}\n${draft.cardId}`}
      boardId={board.id}
      colId={draft.colId}
      card={card}
      filled={draft}
      onClose={onClose}
      onOpenNote={onOpenNote}
    />
  );
}

function CardEditorDialog({ boardId, colId, card, filled, onClose, onOpenNote }) {
  const title = useDraftField(typeof filled.title === 'string' ? filled.title : card.title, card.title);
  const content = useDraftField(typeof filled.content === 'string' ? filled.content : card.content, card.content);
  const cardId = card.id;
  // Stable, so that a key in the title or description draws again only that field, not the other parts.
  const write = useCallback((patch) => updateCard(boardId, colId, cardId, patch), [boardId, colId, cardId]);
  const setDone = useCallback((done) => setCardDone(boardId, colId, cardId, done), [boardId, colId, cardId]);

  const saveTitle = () => {
    const text = title.take();
    if (text !== null) write({ title: text });
  };
  const saveContent = () => {
    const text = content.take();
    if (text !== null) write({ content: text });
  };
  const writeContent = useCallback(
    (text) => {
      write({ content: text });
      content.written(text);
    },
    [write, content.written],
  );
  const saveAndClose = () => {
    const patch = {};
    const typedTitle = title.take();
    const typedContent = content.take();
    if (typedTitle !== null) patch.title = typedTitle;
    if (typedContent !== null) patch.content = typedContent;
    if (Object.keys(patch).length > 0) write(patch);
    onClose();
  };
  const latest = useRef(null);
  latest.current = { saveAndClose, onOpenNote };
  const openNote = useCallback((noteId) => {
    latest.current.saveAndClose();
    latest.current.onOpenNote?.(noteId);
  }, []);

  return (
    <ModalCard className="kanban-card-editor" label="Modifier la carte" onClose={saveAndClose}>
      <input
        className="kanban-editor-title"
        value={title.value}
        placeholder="Titre"
        aria-label="Titre de la carte"
        autoFocus
        onChange={(event) => title.change(event.target.value)}
        onBlur={saveTitle}
      />
      <CardLabels labels={card.labels} write={write} />
      <CardDates card={card} write={write} setDone={setDone} />
      <textarea
        className="kanban-editor-body"
        rows={BODY_ROWS}
        value={content.value}
        placeholder="Description (Markdown, `- [ ]` pour des sous-tâches)…"
        aria-label="Description"
        onChange={(event) => content.change(event.target.value)}
        onBlur={saveContent}
      />
      <CardChecklist content={content.value} writeContent={writeContent} />
      <CardNoteLink noteId={card.noteId} write={write} onOpenNote={openNote} />
      <div className="kanban-editor-actions">
        <button
          type="button"
          className="ghost-btn danger"
          onClick={() => {
            deleteCard(boardId, colId, card.id);
            onClose();
          }}
        >
          {TRASH} Supprimer
        </button>
        <button type="button" className="primary-btn" onClick={saveAndClose}>
          Fermer
        </button>
      </div>
    </ModalCard>
  );
}
