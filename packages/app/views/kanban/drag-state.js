/**
 * The one drag in progress on a board, held outside React state so that every handler of the
 * view sees it at once: a card, a column by its grip, or an attribute chip of a card.
 */

/** Drag data types of the board: some browsers start a drag only when it carries data. */
export const CARD_DRAG_TYPE = 'application/x-orvanne-card';
export const COLUMN_DRAG_TYPE = 'application/x-orvanne-column';

export const drag = {
  /** {colId, cardId} of the dragged card, or null. */
  card: null,
  /** The id of the column dragged by its grip, or null. */
  columnId: null,
  /** {kind: "due"|"note", value} or {kind: "label", label}, or null. */
  attribute: null,
};

/** Starts a card drag. */
export function startCardDrag(event, colId, cardId) {
  drag.card = { colId, cardId };
  drag.columnId = null;
  drag.attribute = null;
  event.dataTransfer.effectAllowed = 'move';
  event.dataTransfer.setData(CARD_DRAG_TYPE, cardId);
}

/** Starts a column drag from its grip. */
export function startColumnDrag(event, columnId) {
  drag.columnId = columnId;
  drag.card = null;
  drag.attribute = null;
  event.dataTransfer.effectAllowed = 'move';
  event.dataTransfer.setData(COLUMN_DRAG_TYPE, columnId);
}

/** Starts dragging a card's due date, linked note or label; never a card drag as well. */
export function startAttributeDrag(event, attribute) {
  event.stopPropagation();
  drag.attribute = attribute;
  drag.card = null;
  drag.columnId = null;
  event.dataTransfer.effectAllowed = 'copy';
  event.dataTransfer.setData('text/plain', attribute.kind === 'label' ? attribute.label.text : attribute.value);
}

/** Forgets whatever is dragged. */
export function endDrag() {
  drag.card = null;
  drag.columnId = null;
  drag.attribute = null;
}

/** The gap a pointer at `y` points to over an element: its index, or the next one below its middle. */
export function gapBelow(index, y, rect) {
  return y > rect.top + rect.height / 2 ? index + 1 : index;
}

/** The gap a pointer at `x` points to over an element: its index, or the next one right of its middle. */
export function gapRight(index, x, rect) {
  return x > rect.left + rect.width / 2 ? index + 1 : index;
}
