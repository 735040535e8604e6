/** One card of a column: its check box, labels, title, indicators and snippet. */
import { memo } from 'react';
import { boardColour } from '../../workspace/boards/boards.js';
import { CheckIcon } from '../../ui/icons.jsx';
import { oneLineClass } from '../../ui/text-fit.js';
import { isDueSoon, isOverdue } from './card-dates.js';
import { startAttributeDrag } from './drag-state.js';
import { KanbanCardMeta } from './KanbanCardMeta.jsx';
import { cardSummary } from './card-summary.js';

// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const DONE_MARK = <CheckIcon />;
const ADD_LABEL_HINT = "glisser sur une autre carte pour l'y ajouter";
const UNKNOWN_LABEL_COLOUR = 'var(--fg-faint)';
// A label's font size and the widest its text may be inside the chip, in px.
const LABEL_FONT = 10.5;
const LABEL_WIDTH = 126;

function cardClass(card, attrDrop) {
  let name = 'kanban-card';
  if (card.done) name += ' done';
  if (isDueSoon(card.due, card.done)) name += ' due-soon';
  if (isOverdue(card.due, card.done)) name += ' overdue';
  if (attrDrop) name += ' attr-drop';
  return name;
}

function KanbanCardBody({ card, columnColour, attrDrop, handlers, colId }) {
  const { snippet } = cardSummary(card);
  return (
    <article
      className={cardClass(card, attrDrop)}
      style={columnColour ? { borderLeft: `3px solid ${boardColour(columnColour)}` } : undefined}
      draggable
      data-card-id={card.id}
      onDragStart={(event) => handlers.cardDragStart(event, colId, card.id)}
      onDragEnd={handlers.cardDragEnd}
      onDragOver={(event) => handlers.cardDragOver(event, card.id)}
      onDragLeave={(event) => handlers.cardDragLeave(event, card.id)}
      onDrop={(event) => handlers.cardDrop(event, colId, card)}
      onClick={() => handlers.openCard(colId, card)}
    >
      <button
        type="button"
        className="kanban-card-check"
        title={card.done ? 'Marquer à faire' : 'Marquer terminé'}
        aria-label={card.done ? 'Marquer à faire' : 'Marquer terminé'}
        aria-pressed={card.done}
        onClick={(event) => {
          event.stopPropagation();
          handlers.toggleDone(colId, card);
        }}
      >
        {card.done && DONE_MARK}
      </button>
      {card.labels.length > 0 && (
        <div className="kanban-card-labels">
          {card.labels.map((label, at) => (
            <span
              key={at}
              className={oneLineClass('kanban-label kanban-attr', label.text, LABEL_FONT, LABEL_WIDTH)}
              style={{ background: boardColour(label.color, UNKNOWN_LABEL_COLOUR) }}
              title={`${label.text || 'étiquette'} — ${ADD_LABEL_HINT}`}
              draggable
              onDragStart={(event) => startAttributeDrag(event, { kind: 'label', label: { color: label.color, text: label.text } })}
              onDragEnd={handlers.attributeDragEnd}
            >
              {label.text}
            </span>
          ))}
        </div>
      )}
      <div className="kanban-card-title">{card.title}</div>
      <KanbanCardMeta card={card} onOpenNote={handlers.onOpenNote} onAttrDragEnd={handlers.attributeDragEnd} />
      {snippet && <div className="kanban-card-snippet">{snippet}</div>}
    </article>
  );
}

const sameLabels = (a, b) => a.length === b.length && a.every((label, i) => label.color === b[i].color && label.text === b[i].text);
const sameCard = (a, b) =>
  a === b ||
  (a.id === b.id && a.title === b.title && a.content === b.content && a.done === b.done && a.start === b.start &&
  a.due === b.due && a.noteId === b.noteId && sameLabels(a.labels, b.labels));

/** Snapshots are new objects on every board change: a card re-renders only when its own fields change. */
export const KanbanCard = memo(
  KanbanCardBody,
  (before, after) =>
    sameCard(before.card, after.card) && before.columnColour === after.columnColour && before.attrDrop === after.attrDrop &&
    before.handlers === after.handlers && before.colId === after.colId,
);
