/** One column of the board: its head, its cards with the drop line of a dragged card, and its foot. */
import { memo, useCallback, useRef } from 'react';
import { AddCardForm } from './AddCardForm.jsx';
import { ColumnHead } from './ColumnHead.jsx';
import { KanbanCard } from './KanbanCard.jsx';
import { useShownCards } from './shown-cards.js';

const DropLine = () => <div className="kanban-drop-line" aria-hidden="true" />;

function KanbanColumnBody({ boardId, column, index, dropIndex, attrCardId, popoverOpen, addOpen, handlers }) {
  const list = useRef(null);
  const { count: shown, endRef } = useShownCards(column.cards.length, list);
  const colId = column.id;
  const openAdd = useCallback(() => handlers.openAddCard(colId), [handlers, colId]);
  const closeAdd = useCallback(() => handlers.closeAddCard(colId), [handlers, colId]);
  const add = useCallback((title) => handlers.addCard(colId, title), [handlers, colId]);
  const cards = [];
  column.cards.slice(0, shown).forEach((card, at) => {
    if (dropIndex === at) cards.push(<DropLine key="drop-line" />);
    cards.push(
      <KanbanCard
        key={card.id || `card-${at}`}
        card={card}
        colId={column.id}
        columnColour={column.color}
        attrDrop={attrCardId !== null && attrCardId === card.id}
        handlers={handlers}
      />,
    );
  });
  if (dropIndex !== null && dropIndex >= shown) cards.push(<DropLine key="drop-line" />);
  if (endRef) cards.push(<div key="more-cards" ref={endRef} className="kanban-cards-end" aria-hidden="true" />);
  return (
    <section
      className="kanban-column"
      data-column-id={colId}
      aria-label={column.title}
      onDragOver={(event) => handlers.columnDragOver(event, column, index)}
      onDrop={(event) => handlers.columnDrop(event, column, index)}
    >
      <ColumnHead boardId={boardId} column={column} popoverOpen={popoverOpen} handlers={handlers} />
      <div
        ref={list}
        className="kanban-cards"
        onDragOver={(event) => handlers.cardsDragOver(event, column)}
        onDrop={(event) => handlers.cardsDrop(event, column)}
      >
        {cards}
      </div>
      <AddCardForm open={addOpen} onOpen={openAdd} onClose={closeAdd} onAdd={add} />
    </section>
  );
}

export const KanbanColumn = memo(KanbanColumnBody);
