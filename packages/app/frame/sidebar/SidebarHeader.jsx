import { createFolder, createNote } from '../../workspace/notes/store.js';
import { FolderPlusIcon, PlusIcon } from '../../ui/icons.jsx';
import { Logo } from '../../ui/Logo.jsx';
import { shortcutLabel } from '../shortcut-match.js';
import { askFolderName } from './menus/ask-folder-name.js';
import { SyncDot } from './SyncDot.jsx';
import { useSyncError, useSyncStatus } from '../../workspace/sync/status.js';

async function askNewFolder() {
  const name = await askFolderName({ title: 'Nouveau dossier', placeholder: 'Nom du dossier' });
  if (name) createFolder(name);
}

/** The brand with the sync dot, and the buttons for a new note and a new folder at the root. */
export function SidebarHeader({ onOpenNote }) {
  const status = useSyncStatus();
  const error = useSyncError();
  return (
    <div className="sidebar-header">
      <div className="brand">
        <Logo size="sm" app="notes" stacked />
        <SyncDot status={status} error={error} />
      </div>
      <div className="sidebar-header-actions">
        <button type="button" className="icon-btn" title={`Nouvelle note (${shortcutLabel('newNote')})`} aria-label="Nouvelle note" onClick={() => onOpenNote(createNote())}>
          <PlusIcon />
        </button>
        <button type="button" className="icon-btn" title="Nouveau dossier" aria-label="Nouveau dossier" onClick={askNewFolder}>
          <FolderPlusIcon />
        </button>
      </div>
    </div>
  );
}
