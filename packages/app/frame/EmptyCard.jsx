import { AppIcon, Logo } from '../ui/Logo.jsx';

/** What the notes view shows when the active tab holds no existing note. */
export function EmptyCard({ onNewNote, onOpenPalette }) {
  return (
    <div className="empty-state">
      <div className="empty-card">
        <AppIcon app="notes" size={76} />
        <h1>
          <Logo variant="wordmark" size="sm" app="notes" />
        </h1>
        <p>Vos notes, en Markdown, chez vous.</p>
        <div className="empty-actions">
          <button type="button" className="primary-btn" onClick={onNewNote}>
            Nouvelle note <kbd>⌘N</kbd>
          </button>
          <button type="button" className="ghost-btn" onClick={onOpenPalette}>
            Palette de commandes <kbd>⌘K</kbd>
          </button>
        </div>
      </div>
    </div>
  );
}
