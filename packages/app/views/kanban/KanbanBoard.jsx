/** The board's columns side by side, with the drag and drop of cards, columns and card attributes. */
import { memo, useEffect, useMemo, useRef, useState } from 'react';
import { addCard, addColumn, moveCard, moveColumn, setCardDone, setColumnColour, updateCard } from '../../workspace/boards/boards.js';
import { PlusIcon } from '../../ui/icons.jsx';
import { attributePatch } from './card-attributes.js';
import { drag, endDrag, gapBelow, gapRight, startCardDrag, startColumnDrag } from './drag-state.js';
import { KanbanColumn } from './KanbanColumn.jsx';
import { useNearColumns } from './near-columns.js';

// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const PLUS = <PlusIcon />;

const ColumnDropLine = () => <div className="kanban-col-dropline" aria-hidden="true" />;

/** Stands for `columns` columns left out of the page: their width and the gaps between them. */
const ColumnsSpacer = ({ columns }) => (
  <div className="kanban-cols-spacer" aria-hidden="true" style={{ width: `calc(${columns} * (var(--kanban-col-width) + var(--kanban-col-gap)) - var(--kanban-col-gap))` }} />
);

/**
 * A column in its wrap, after the drop line of a dragged column when `lineBefore`: one memo per
 * column, so that the board drawn again (a pick-up, a drop) skips every unchanged column at once.
 */
const ColumnWrap = memo(function ColumnWrap({ lineBefore, ...columnProps }) {
  return (
    <div className="kanban-col-wrap">
      {lineBefore && <ColumnDropLine />}
      <KanbanColumn {...columnProps} />
    </div>
  );
});

/** The gap among a column's shown cards that a pointer at `y` points to. */
function cardGapAt(container, y) {
  const cards = container.querySelectorAll(':scope > .kanban-card');
  let gap = 0;
  cards.forEach((card, index) => {
    if (gapBelow(index, y, card.getBoundingClientRect()) > index) gap = index + 1;
  });
  return gap;
}

const sameTarget = (a, b) => a === b || (a !== null && b !== null && a.colId === b.colId && a.index === b.index);

function useBoardHandlers(boardId, live, setters, callbacks) {
  const { setCardTarget, setColumnDrop, setAttrCard, setPopover, setAddColumn } = setters;
  return useMemo(() => {
    const showCardTarget = (target) => setCardTarget((current) => (sameTarget(current, target) ? current : target));
    const clearCardDrag = () => {
      endDrag();
      setCardTarget(null);
    };
    const clearColumnDrag = () => {
      endDrag();
      setColumnDrop(null);
    };
    const clearAttributeDrag = () => {
      endDrag();
      setAttrCard(null);
    };
    const dropCard = (column, index) => {
      const dragged = drag.card;
      clearCardDrag();
      if (dragged) moveCard(boardId, dragged.colId, dragged.cardId, column.id, index);
    };
    return {
      onOpenNote: callbacks.current.onOpenNote ? (noteId) => callbacks.current.onOpenNote(noteId) : undefined,
      openCard: (colId, card) => callbacks.current.onOpenCard(colId, card),
      toggleDone: (colId, card) => setCardDone(boardId, colId, card.id, !card.done),
      togglePopover: (colId) => setPopover((open) => (open === colId ? null : colId)),
      pickColour: (colId, name) => {
        setColumnColour(boardId, colId, name);
        setPopover(null);
      },
      openAddCard: (colId) => setAddColumn(colId),
      closeAddCard: (colId) => setAddColumn((open) => (open === colId ? null : open)),
      addCard: (colId, title) => addCard(boardId, colId, title),

      cardDragStart: (event, colId, cardId) => startCardDrag(event, colId, cardId),
      cardDragEnd: clearCardDrag,
      columnDragStart: (event, colId) => {
        event.stopPropagation();
        startColumnDrag(event, colId);
      },
      columnDragEnd: clearColumnDrag,
      attributeDragEnd: clearAttributeDrag,

      cardDragOver: (event, cardId) => {
        if (!drag.attribute) return;
        event.preventDefault();
        event.stopPropagation();
        event.dataTransfer.dropEffect = 'copy';
        setAttrCard(cardId);
      },
      cardDragLeave: (event, cardId) => {
        if (drag.attribute && !event.currentTarget.contains(event.relatedTarget)) {
          setAttrCard((current) => (current === cardId ? null : current));
        }
      },
      cardDrop: (event, colId, card) => {
        if (!drag.attribute) return;
        event.preventDefault();
        event.stopPropagation();
        const patch = attributePatch(card, drag.attribute);
        clearAttributeDrag();
        if (patch) updateCard(boardId, colId, card.id, patch);
      },
      cardsDragOver: (event, column) => {
        if (!drag.card) return;
        event.preventDefault();
        event.stopPropagation();
        event.dataTransfer.dropEffect = 'move';
        showCardTarget({ colId: column.id, index: cardGapAt(event.currentTarget, event.clientY) });
      },
      cardsDrop: (event, column) => {
        if (!drag.card) return;
        event.preventDefault();
        event.stopPropagation();
        const target = live.current.cardTarget;
        dropCard(column, target?.colId === column.id ? target.index : cardGapAt(event.currentTarget, event.clientY));
      },
      columnDragOver: (event, column, index) => {
        if (drag.card) {
          event.preventDefault();
          event.dataTransfer.dropEffect = 'move';
          showCardTarget({ colId: column.id, index: column.cards.length });
        } else if (drag.columnId) {
          event.preventDefault();
          event.dataTransfer.dropEffect = 'move';
          const gap = gapRight(index, event.clientX, event.currentTarget.getBoundingClientRect());
          setColumnDrop(gap);
        }
      },
      columnDrop: (event, column, index) => {
        if (drag.card) {
          event.preventDefault();
          dropCard(column, column.cards.length);
        } else if (drag.columnId) {
          event.preventDefault();
          const dragged = drag.columnId;
          const gap = live.current.columnDrop;
          clearColumnDrag();
          moveColumn(boardId, dragged, gap ?? index);
        }
      },
    };
  }, [boardId, live, callbacks, setCardTarget, setColumnDrop, setAttrCard, setPopover, setAddColumn]);
}

export function KanbanBoard({ board, onOpenNote, onOpenCard }) {
  const [cardTarget, setCardTarget] = useState(null);
  const [columnDrop, setColumnDrop] = useState(null);
  const [attrCard, setAttrCard] = useState(null);
  const [popover, setPopover] = useState(null);
  const [addColumnId, setAddColumn] = useState(null);
  const [focusedColumn, setFocusedColumn] = useState(null);
  const live = useRef({});
  live.current = { cardTarget, columnDrop };
  const callbacks = useRef({});
  callbacks.current = { onOpenNote, onOpenCard };
  const handlers = useBoardHandlers(board.id, live, { setCardTarget, setColumnDrop, setAttrCard, setPopover, setAddColumn }, callbacks);
  const { ref: row, range } = useNearColumns(board.columns.length);

  useEffect(() => {
    if (popover === null) return undefined;
    const onPress = (event) => {
      if (!(event.target instanceof Element) || !event.target.closest('.kanban-color-pop, .kanban-col-dot')) setPopover(null);
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [popover]);

  const columnDragged = drag.columnId !== null && columnDrop !== null;
  // Columns that stay in the page out of view: the first (Tab into the row lands on it, wherever the
  // row is scrolled), the drag's source (its drag ends on its own element), the one whose colour
  // pop-over or card field is open, and the one holding the focus.
  const held = [drag.card?.colId ?? drag.columnId, popover, addColumnId, focusedColumn];
  const columnsInPage = [];
  // Columns left out since the last one in the page, for the spacer that stands for them.
  let left = 0;
  board.columns.forEach((column, index) => {
    if ((index < range.first || index > range.last) && index > 0 && !held.includes(column.id)) {
      left += 1;
      return;
    }
    if (left > 0) columnsInPage.push(<ColumnsSpacer key={`spacer-${index}`} columns={left} />);
    left = 0;
    columnsInPage.push(
      <ColumnWrap
        key={column.id || `column-${index}`}
        lineBefore={columnDragged && columnDrop === index}
        boardId={board.id}
        column={column}
        index={index}
        dropIndex={cardTarget?.colId === column.id ? cardTarget.index : null}
        attrCardId={attrCard}
        popoverOpen={popover === column.id}
        addOpen={addColumnId === column.id}
        handlers={handlers}
      />,
    );
  });
  if (left > 0) columnsInPage.push(<ColumnsSpacer key="spacer-end" columns={left} />);
  return (
    <div
      ref={row}
      className="kanban-columns"
      onFocus={(event) => setFocusedColumn(event.target.closest?.('.kanban-column')?.dataset.columnId ?? null)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setFocusedColumn(null);
      }}
    >
      {columnsInPage}
      {columnDragged && columnDrop === board.columns.length && <ColumnDropLine />}
      <button type="button" className="kanban-add-column" title="Ajouter une colonne" onClick={() => addColumn(board.id)}>
        {PLUS} Colonne
      </button>
    </div>
  );
}
