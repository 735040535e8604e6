import { folderPath } from '../workspace/notes/store.js';
import { toggleFavorite, togglePinned } from '../actions/note-actions.js';
import { keyLabel } from '../platform/key-labels.js';
import { CodeIcon, EllipsisIcon, EyeIcon, ImageIcon, PanelRightIcon, PinIcon, StarIcon } from '../ui/icons.jsx';
import { formatSavedTime } from './saved-time.js';

/** Horizontal offset of the note menu from the "more" button's right edge, and its gap below. */
export const NOTE_MENU_OFFSET_X = 220;
export const NOTE_MENU_GAP_Y = 6;
/** The frame's shortcut that switches the view mode. */
const VIEW_MODE_SHORTCUT = '⌘E';

function ActionButton({ on = false, title, label, pressed, disabled, onClick, children }) {
  return (
    <button
      type="button"
      className={on ? 'icon-btn accent' : 'icon-btn'}
      title={title}
      aria-label={label}
      aria-pressed={pressed}
      disabled={disabled}
      onClick={onClick}
    >
      {children}
    </button>
  );
}

/** The note header's first row: folder path with the saved time, and the action buttons. */
export function NoteHeaderTop({ note, viewMode, onViewModeChange, rightPanelOpen, onToggleRightPanel, onOpenMenu, onInsertImage }) {
  const path = folderPath(note.folderId).join(' / ');
  const source = viewMode === 'source';
  const openMenu = (event) => {
    const rect = event.currentTarget.getBoundingClientRect();
    onOpenMenu({ x: rect.right - NOTE_MENU_OFFSET_X, y: rect.bottom + NOTE_MENU_GAP_Y });
  };
  return (
    <div className="note-header-top">
      <div className="breadcrumb" title={path}>
        <span className="breadcrumb-path">{path || 'Racine'}</span>
        <span className="saved-indicator" title="Sauvegarde automatique continue (CRDT)">
          Enregistré · {formatSavedTime(note.updatedAt)}
        </span>
      </div>
      <div className="note-actions">
        <ActionButton
          on={source}
          title={`${source ? 'Revenir au rendu' : 'Afficher le Markdown brut'} (${keyLabel(VIEW_MODE_SHORTCUT)})`}
          label="Afficher le Markdown brut"
          pressed={source}
          onClick={() => onViewModeChange(source ? 'live' : 'source')}
        >
          {source ? <EyeIcon /> : <CodeIcon />}
        </ActionButton>
        <ActionButton title="Insérer une image (ou collez / déposez-la dans l'éditeur)" label="Insérer une image" onClick={onInsertImage}>
          <ImageIcon />
        </ActionButton>
        <ActionButton
          on={note.favorite}
          title={note.favorite ? 'Retirer des favoris' : 'Ajouter aux favoris'}
          label="Favori"
          onClick={() => toggleFavorite(note)}
        >
          <StarIcon filled={note.favorite} />
        </ActionButton>
        <ActionButton
          on={note.pinned}
          title={note.pinned ? 'Désépingler' : 'Épingler'}
          label="Épingler"
          onClick={() => togglePinned(note)}
        >
          <PinIcon filled={note.pinned} />
        </ActionButton>
        <ActionButton on={rightPanelOpen} title="Panneau contexte (backlinks, plan)" label="Panneau contexte" onClick={onToggleRightPanel}>
          <PanelRightIcon />
        </ActionButton>
        <ActionButton title="Plus d'actions" label="Plus d'actions" onClick={openMenu}>
          <EllipsisIcon />
        </ActionButton>
      </div>
    </div>
  );
}
