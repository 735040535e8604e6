import { useCallback, useEffect, useLayoutEffect, useReducer, useRef, useState } from 'react';
import { CANCEL_VALUES, cancelDialogRequest, installDialogSink } from './dialogs.js';
import { useFocusTrap } from './use-focus-trap.js';

/** Shows the queued alert, confirm and prompt requests one at a time; the frame mounts it once. */
export function DialogHost() {
  // The queue lives in a ref so that unmounting sees every request, even one not rendered yet.
  const queueRef = useRef([]);
  const [, rerender] = useReducer((n) => n + 1, 0);

  useEffect(() => {
    const uninstall = installDialogSink((request) => {
      queueRef.current = [...queueRef.current, request];
      rerender();
    });
    return () => {
      uninstall();
      const pending = queueRef.current;
      queueRef.current = [];
      pending.forEach(cancelDialogRequest);
    };
  }, []);

  const answer = useCallback((request, value) => {
    if (queueRef.current[0] !== request) return;
    queueRef.current = queueRef.current.slice(1);
    rerender();
    request.resolve(value);
  }, []);

  const front = queueRef.current[0];
  if (!front) return null;
  return <DialogCard key={front.id} request={front} onAnswer={answer} />;
}

function DialogCard({ request, onAnswer }) {
  const { kind, title, message, danger, placeholder, confirmLabel } = request;
  const [text, setText] = useState(request.defaultValue ?? '');
  const formRef = useRef(null);
  const fieldRef = useRef(null);
  const cancelRef = useRef(null);
  const confirmRef = useRef(null);
  const dangerous = kind === 'confirm' && danger;
  useFocusTrap(formRef);

  // The card is keyed by its request, so request and onAnswer never change during its life.
  const cancel = () => onAnswer(request, CANCEL_VALUES[kind]);

  useLayoutEffect(() => {
    if (kind === 'prompt') {
      fieldRef.current.focus();
      fieldRef.current.select();
    } else if (dangerous) {
      cancelRef.current.focus();
    } else {
      confirmRef.current.focus();
    }
  }, [kind, dangerous]);

  // A native listener on the form stops Escape before any other handler of the page sees it.
  useEffect(() => {
    const form = formRef.current;
    const onKeyDown = (event) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopPropagation();
      cancel();
    };
    form.addEventListener('keydown', onKeyDown);
    return () => form.removeEventListener('keydown', onKeyDown);
  }, []);

  const onSubmit = (event) => {
    event.preventDefault();
    if (kind === 'confirm') onAnswer(request, true);
    else if (kind === 'prompt') onAnswer(request, text);
    else onAnswer(request, undefined);
  };

  const onBackdropMouseDown = (event) => {
    if (event.target === event.currentTarget) cancel();
  };

  const submitLabel = kind === 'alert' ? 'OK' : confirmLabel || 'Valider';

  return (
    <div className="modal-backdrop" onMouseDown={onBackdropMouseDown}>
      <form
        ref={formRef}
        className="dialog-card"
        role={kind === 'alert' ? 'alertdialog' : 'dialog'}
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        onSubmit={onSubmit}
      >
        <h3>{title}</h3>
        {message ? <p>{message}</p> : null}
        {kind === 'prompt' ? (
          <input
            ref={fieldRef}
            type="text"
            value={text}
            placeholder={placeholder}
            onChange={(event) => setText(event.target.value)}
          />
        ) : null}
        <div className="dialog-actions">
          {kind !== 'alert' ? (
            <button ref={cancelRef} type="button" className="ghost-btn" onClick={cancel}>
              Annuler
            </button>
          ) : null}
          <button ref={confirmRef} type="submit" className={dangerous ? 'danger-btn' : 'primary-btn'}>
            {submitLabel}
          </button>
        </div>
      </form>
    </div>
  );
}
