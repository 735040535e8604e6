/** A column's head: grip, colour dot with its pop-over, title, card count and delete button. */
import { memo, useRef } from 'react';
import { BOARD_COLOURS, boardColour } from '../../workspace/boards/boards.js';
import { GripIcon, TrashIcon } from '../../ui/icons.jsx';
import { oneLineClass } from '../../ui/text-fit.js';
import { useMenuKeys } from '../../ui/use-menu-keys.js';
import { askDeleteColumn, askRenameColumn } from './board-questions.js';

// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const GRIP = <GripIcon />;
const TRASH = <TrashIcon />;
// The title's font size and the narrowest width it is given beside a four-digit count, in px.
const TITLE_FONT = 14;
const TITLE_WIDTH = 120;

function ColourPopover({ current, onPick, onClose }) {
  const ref = useRef(null);
  const { onKeyDown, returnFocus } = useMenuKeys(ref, onClose, { across: true });
  return (
    <div ref={ref} className="kanban-color-pop" role="menu" aria-label="Couleur de statut" tabIndex={-1} onKeyDown={onKeyDown}>
      {BOARD_COLOURS.map(({ name }) => (
        <button
          key={name || 'aucune'}
          type="button"
          role="menuitem"
          className={`kanban-swatch${name === current ? ' active' : ''}`}
          style={{ background: boardColour(name, 'transparent') }}
          data-empty={name === '' ? 'true' : undefined}
          title={name || 'aucune'}
          aria-label={name || 'aucune'}
          onClick={() => {
            returnFocus();
            onPick(name);
          }}
        />
      ))}
    </div>
  );
}

function ColumnHeadBody({ boardId, column, popoverOpen, handlers }) {
  return (
    <div className="kanban-col-head">
      <span
        className="kanban-col-grip"
        draggable
        title="Glisser pour réordonner la colonne"
        aria-label="Réordonner la colonne"
        role="button"
        onDragStart={(event) => handlers.columnDragStart(event, column.id)}
        onDragEnd={handlers.columnDragEnd}
      >
        {GRIP}
      </span>
      <button
        type="button"
        className="kanban-col-dot"
        style={{ background: boardColour(column.color, 'transparent') }}
        data-empty={column.color === '' ? 'true' : undefined}
        title="Couleur de statut"
        aria-label="Couleur de statut"
        aria-expanded={popoverOpen}
        onClick={() => handlers.togglePopover(column.id)}
      />
      <span className={oneLineClass('kanban-col-title', column.title, TITLE_FONT, TITLE_WIDTH)} title={column.title} onDoubleClick={() => askRenameColumn(boardId, column)}>
        {column.title}
      </span>
      <span className="kanban-col-count">{column.cards.length}</span>
      <button
        type="button"
        className="icon-btn sm"
        title="Supprimer la colonne"
        aria-label="Supprimer la colonne"
        onClick={() => askDeleteColumn(boardId, column)}
      >
        {TRASH}
      </button>
      {popoverOpen && (
        <ColourPopover current={column.color} onPick={(name) => handlers.pickColour(column.id, name)} onClose={() => handlers.togglePopover(column.id)} />
      )}
    </div>
  );
}

/** What the head shows and asks about: it is drawn again only when one of these changed, not on a card edit. */
const sameHead = (a, b) =>
  a.boardId === b.boardId && a.popoverOpen === b.popoverOpen && a.handlers === b.handlers && a.column.id === b.column.id &&
  a.column.title === b.column.title && a.column.color === b.column.color && a.column.cards.length === b.column.cards.length;

export const ColumnHead = memo(ColumnHeadBody, sameHead);
