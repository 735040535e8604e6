import { useEffect, useRef } from 'react';
import { useFocusTrap } from './use-focus-trap.js';

/**
 * A modal dialog box over a backdrop: the focus stays inside, Escape and a click on the backdrop
 * call `onClose`. A press that starts in the box and is released over the backdrop is no click on it.
 */
export function ModalCard({ className, label, onClose, children }) {
  const boxRef = useRef(null);
  const pressStartedInBox = useRef(false);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useFocusTrap(boxRef);

  // Escape stops at the box, so no handler of the page behind (the sidebar's selection) sees it.
  const onKeyDown = (event) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    onClose();
  };
  // When the focused control goes away (a row replaced by a message) the focus falls to the body,
  // and Escape must still close the box.
  useEffect(() => {
    const onKeyDown = (event) => {
      if (event.key !== 'Escape' || event.defaultPrevented || document.activeElement !== document.body) return;
      event.preventDefault();
      event.stopPropagation();
      closeRef.current();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, []);

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        pressStartedInBox.current = event.target !== event.currentTarget;
      }}
      onClick={(event) => {
        if (event.target === event.currentTarget && !pressStartedInBox.current) onClose();
      }}
    >
      <div
        ref={boxRef}
        className={className}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        onKeyDown={onKeyDown}
        onClick={(event) => event.stopPropagation()}
      >
        {children}
      </div>
    </div>
  );
}
