import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { listNotes } from '../../workspace/notes/store.js';
import { SearchIcon } from '../../ui/icons.jsx';
import { PaletteList } from './PaletteList.jsx';
import { paletteItems } from './palette-items.js';
import { useFocusTrap } from '../../ui/use-focus-trap.js';

/**
 * The palette overlay: finds notes and commands by a fuzzy match on the query. Choosing a row
 * closes the palette first, then runs the row. It is drawn last in the page, above any dialog
 * or overlay open when it was called; Escape closes it wherever the focus is, and the focus goes
 * back where it was.
 */
export function CommandPalette({ commands, onOpenNote, onClose }) {
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const items = useMemo(() => paletteItems(query, listNotes(), commands, onOpenNote), [query, commands, onOpenNote]);
  // A command list that shrinks under the selection leaves the last row selected.
  const current = Math.min(selected, items.length - 1);
  const boxRef = useRef(null);
  const fieldRef = useRef(null);
  // A press that starts in the box (selecting the query, say) and is released over the backdrop is no dismissal.
  const pressStartedInBox = useRef(false);
  const [opener] = useState(() => document.activeElement);
  const close = useRef(onClose);
  close.current = onClose;
  useFocusTrap(boxRef);

  // After the trap is set, so that the trap of a dialog below does not take the focus back.
  useLayoutEffect(() => {
    const box = boxRef.current;
    fieldRef.current.focus();
    return () => {
      const active = document.activeElement;
      const focusLeftHere = !active || active === document.body || box.contains(active);
      if (focusLeftHere && opener?.isConnected && opener !== document.body) opener.focus({ preventScroll: true });
    };
  }, [opener]);

  // Caught before the handlers of whatever lies below the palette, a dialog's among them.
  useEffect(() => {
    const onKeyDown = (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      close.current();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);

  const choose = (item) => {
    onClose();
    item.run();
  };

  const onKeyDown = (event) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setSelected(Math.max(0, Math.min(current + 1, items.length - 1)));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected(Math.max(current - 1, 0));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      if (current >= 0) choose(items[current]);
    }
  };

  const onBackdropMouseDown = (event) => {
    pressStartedInBox.current = event.target !== event.currentTarget;
  };

  const onBackdropClick = (event) => {
    if (event.target === event.currentTarget && !pressStartedInBox.current) onClose();
  };

  return createPortal(
    <div className="modal-backdrop" onMouseDown={onBackdropMouseDown} onClick={onBackdropClick}>
      <div
        ref={boxRef}
        className="palette"
        role="dialog"
        aria-label="Palette de commandes"
        tabIndex={-1}
        onClick={(event) => event.stopPropagation()}
      >
        <div className="palette-input">
          <SearchIcon />
          <input
            ref={fieldRef}
            value={query}
            placeholder="Chercher une note ou une commande…"
            aria-label="Palette de commandes"
            spellCheck={false}
            onChange={(event) => {
              setQuery(event.target.value);
              setSelected(0);
            }}
            onKeyDown={onKeyDown}
          />
          <kbd>esc</kbd>
        </div>
        <PaletteList items={items} selected={current} onSelect={setSelected} onChoose={choose} />
      </div>
    </div>,
    document.body,
  );
}
