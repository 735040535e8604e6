import { useEffect } from 'react';

/** Stand-in for a screen that is not built yet; shown as a closable overlay when `onClose` is given. */
export function ComingSoon({ title, className = '', onClose }) {
  useEffect(() => {
    if (!onClose) return undefined;
    const onKey = (event) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  const card = (
    <div className={`coming-soon ${className}`.trim()} role={onClose ? 'dialog' : undefined} aria-label={title}>
      <h2>{title}</h2>
      <p>Bientôt disponible</p>
      {onClose && (
        <button type="button" className="ghost-btn" onClick={onClose}>
          Fermer
        </button>
      )}
    </div>
  );
  if (!onClose) return card;
  return (
    <div className="modal-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onClose()}>
      {card}
    </div>
  );
}
