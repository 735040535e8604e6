/** One column of the board: its head, its cards with the drop line of a dragged card, and its foot. */
import { memo } from 'react';
import { AddCardForm } from './AddCardForm.jsx';
import { ColumnHead } from './ColumnHead.jsx';
import { KanbanCard } from './KanbanCard.jsx';

const DropLine = () => <div className="kanban-drop-line" aria-hidden="true" />;

function KanbanColumnBody({ boardId, column, index, dropIndex, attrCardId, popoverOpen, addOpen, handlers }) {
  const cards = [];
  column.cards.forEach((card, at) => {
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
  if (dropIndex === column.cards.length) cards.push(<DropLine key="drop-line" />);
  return (
    <section
      className="kanban-column"
      aria-label={column.title}
      onDragOver={(event) => handlers.columnDragOver(event, column, index)}
      onDrop={(event) => handlers.columnDrop(event, column, index)}
    >
      <ColumnHead boardId={boardId} column={column} popoverOpen={popoverOpen} handlers={handlers} />
      <div
        className="kanban-cards"
        onDragOver={(event) => handlers.cardsDragOver(event, column)}
        onDrop={(event) => handlers.cardsDrop(event, column)}
      >
        {cards}
      </div>
      <AddCardForm
        open={addOpen}
        onOpen={() => handlers.openAddCard(column.id)}
        onClose={() => handlers.closeAddCard(column.id)}
        onAdd={(title) => handlers.addCard(column.id, title)}
      />
    </section>
  );
}

export const KanbanColumn = memo(KanbanColumnBody);
