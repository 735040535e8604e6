/** A column's foot: the "Ajouter une carte" button, or the field that adds cards one after another. */
import { memo, useRef, useState } from 'react';
import { PlusIcon } from '../../ui/icons.jsx';

// Built once: React skips an element it is given again, so the icon is not drawn again with its parent.
const PLUS = <PlusIcon />;

function AddCardFormBody({ open, onOpen, onClose, onAdd }) {
  const [text, setText] = useState('');
  // The text to add when the field is left; emptied first on Escape so that the blur adds nothing.
  const pending = useRef('');
  const change = (value) => {
    pending.current = value;
    setText(value);
  };
  if (!open) {
    return (
      <div className="kanban-col-foot">
        <button type="button" className="kanban-add-btn" onClick={onOpen}>
          {PLUS} Ajouter une carte
        </button>
      </div>
    );
  }
  return (
    <div className="kanban-col-foot">
      <form
        className="kanban-add-card"
        onSubmit={(event) => {
          event.preventDefault();
          onAdd(pending.current);
          change('');
        }}
      >
        <input
          autoFocus
          value={text}
          placeholder="Titre de la carte"
          aria-label="Titre de la carte"
          onChange={(event) => change(event.target.value)}
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.stopPropagation();
            change('');
            onClose();
          }}
          onBlur={() => {
            const title = pending.current;
            change('');
            if (title.trim() !== '') onAdd(title);
            onClose();
          }}
        />
      </form>
    </div>
  );
}

export const AddCardForm = memo(AddCardFormBody);
