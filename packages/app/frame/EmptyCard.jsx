import { AppIcon, Logo } from '../ui/Logo.jsx';
import { shortcutLabel } from './shortcut-match.js';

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
            Nouvelle note <kbd>{shortcutLabel('newNote')}</kbd>
          </button>
          <button type="button" className="ghost-btn" onClick={onOpenPalette}>
            Palette de commandes <kbd>{shortcutLabel('palette')}</kbd>
          </button>
        </div>
      </div>
    </div>
  );
}
