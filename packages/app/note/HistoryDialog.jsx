import { useEffect, useRef, useState } from 'react';
import { listSnapshots, saveSnapshot } from '../workspace/history/history.js';
import { getNote, getNoteContent, getNoteText, setNoteContent } from '../workspace/notes/store.js';
import { plainExcerpt } from '../workspace/search/excerpt.js';
import { CloseIcon, HistoryIcon } from '../ui/icons.jsx';
import { useFocusTrap } from '../ui/use-focus-trap.js';

export const HISTORY_EXCERPT_LENGTH = 60;
export const HISTORY_PREVIEW_LENGTH = 5000;
const UNTITLED = 'Sans titre';
const NO_VERSION =
  "Aucune version pour l'instant. Les versions sont capturées automatiquement pendant l'édition (toutes les minutes environ).";

const when = (ts) => new Date(ts).toLocaleString('fr-FR');

/**
 * Replaces the note's text with a snapshot's, after keeping the text it replaces as a snapshot
 * of its own so that the restore can be undone.
 */
export function restoreSnapshot(noteId, snapshot) {
  // A note deleted meanwhile keeps no snapshot.
  if (!getNoteText(noteId)) return;
  saveSnapshot(noteId, getNoteContent(noteId), true);
  setNoteContent(noteId, snapshot.content);
}

function SnapshotList({ loading, snapshots, selected, onSelect }) {
  if (loading || snapshots.length === 0) {
    return (
      <ul className="history-list">
        <li className="history-empty">{loading ? 'Chargement…' : NO_VERSION}</li>
      </ul>
    );
  }
  return (
    <ul className="history-list">
      {snapshots.map((snapshot) => (
        <li key={snapshot.key}>
          <button
            type="button"
            className={snapshot.key === selected?.key ? 'history-item active' : 'history-item'}
            aria-pressed={snapshot.key === selected?.key}
            onClick={() => onSelect(snapshot)}
          >
            <span className="history-when">{when(snapshot.ts)}</span>
            <span className="history-prev">{plainExcerpt(snapshot.content, HISTORY_EXCERPT_LENGTH)}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}

/** The note's version history: the snapshots on the left, the chosen one's text and its restore on the right. */
export function HistoryDialog({ noteId, onClose }) {
  const [snapshots, setSnapshots] = useState([]);
  const [selected, setSelected] = useState(null);
  const [loading, setLoading] = useState(true);
  const boxRef = useRef(null);
  // A press that starts in the box and is released over the backdrop is no dismissal.
  const pressStartedInBox = useRef(false);
  useFocusTrap(boxRef);
  // Opened from a menu that took the focus with it: the keyboard starts in the dialog.
  useEffect(() => boxRef.current?.focus(), []);

  useEffect(() => {
    let current = true;
    setLoading(true);
    listSnapshots(noteId).then((list) => {
      if (!current) return;
      setSnapshots(list);
      setSelected(list[0] ?? null);
      setLoading(false);
    });
    return () => {
      current = false;
    };
  }, [noteId]);

  const title = getNote(noteId)?.title || UNTITLED;
  const restore = () => {
    restoreSnapshot(noteId, selected);
    onClose();
  };

  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        pressStartedInBox.current = event.target !== event.currentTarget;
      }}
      onClick={(event) => event.target === event.currentTarget && !pressStartedInBox.current && onClose()}
    >
      <div
        ref={boxRef}
        className="history-modal"
        role="dialog"
        aria-modal="true"
        aria-label="Historique des versions"
        tabIndex={-1}
        onKeyDown={(event) => {
          if (event.key === 'Escape') {
            event.stopPropagation();
            onClose();
          }
        }}
      >
        <header className="history-head">
          <h3>
            <HistoryIcon /> Historique — {title}
          </h3>
          <button type="button" className="icon-btn" aria-label="Fermer" title="Fermer" onClick={onClose}>
            <CloseIcon />
          </button>
        </header>
        <div className="history-body">
          <SnapshotList loading={loading} snapshots={snapshots} selected={selected} onSelect={setSelected} />
          <div className="history-preview">
            {selected ? (
              <>
                <pre>{selected.content.slice(0, HISTORY_PREVIEW_LENGTH) || '(vide)'}</pre>
                <div className="history-actions">
                  <button type="button" className="primary-btn" onClick={restore}>
                    Restaurer cette version
                  </button>
                </div>
              </>
            ) : (
              <p className="history-empty">Sélectionnez une version à gauche.</p>
            )}
          </div>
        </div>
      </div>
    </div>
  );
}
