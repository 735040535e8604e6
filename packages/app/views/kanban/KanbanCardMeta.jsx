/** The row of indicators under a card's title: due date, sub-task progress and linked note. */
import { getNote } from '../../workspace/notes/store.js';
import { CalendarIcon, CheckIcon, LinkIcon } from '../../ui/icons.jsx';
import { formatShortDate, isOverdue } from './card-dates.js';
import { startAttributeDrag } from './drag-state.js';
import { cardSummary } from './card-summary.js';

// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const CALENDAR = <CalendarIcon />;
const CHECK = <CheckIcon />;
const LINK = <LinkIcon />;
const COPY_DATE_HINT = 'glisser sur une autre carte pour copier la date';
const LINK_NOTE_HINT = "glisser sur une autre carte pour l'y lier";
// The date's and the note's text are one string after the icon: one text node to build and lay out.

export function KanbanCardMeta({ card, onOpenNote, onAttrDragEnd }) {
  const note = card.noteId ? getNote(card.noteId) : null;
  const { progress } = cardSummary(card);
  const showNote = Boolean(note && onOpenNote);
  if (!card.due && progress.total === 0 && !showNote) return null;
  const overdue = isOverdue(card.due, card.done);
  const noteTitle = note?.title || 'Note';
  return (
    <div className="kanban-card-meta">
      {card.due && (
        <span
          className={`kanban-due kanban-attr${overdue ? ' overdue' : ''}`}
          draggable
          title={`${overdue ? 'En retard' : 'Échéance'} — ${COPY_DATE_HINT}`}
          onDragStart={(event) => startAttributeDrag(event, { kind: 'due', value: card.due })}
          onDragEnd={onAttrDragEnd}
        >
          {CALENDAR}
          {` ${formatShortDate(card.due)}`}
        </span>
      )}
      {progress.total > 0 && (
        <span className={`kanban-checkprog${progress.done === progress.total ? ' complete' : ''}`} title="Sous-tâches">
          {CHECK} {progress.done}/{progress.total}
        </span>
      )}
      {showNote && (
        <button
          type="button"
          className="kanban-note-link kanban-attr"
          draggable
          title={`Ouvrir « ${noteTitle} » — ${LINK_NOTE_HINT}`}
          onClick={(event) => {
            event.stopPropagation();
            onOpenNote(note.id);
          }}
          onDragStart={(event) => startAttributeDrag(event, { kind: 'note', value: note.id })}
          onDragEnd={onAttrDragEnd}
        >
          {LINK}
          {` ${noteTitle}`}
        </button>
      )}
    </div>
  );
}
