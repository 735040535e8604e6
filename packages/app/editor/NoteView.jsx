import { useEffect, useState } from 'react';
import { deleteNote, downloadTextFile, exportNoteMarkdown, folderPath, getNote, listFolders, updateNote } from '../workspace/store.js';
import { useWorkspaceVersion } from '../workspace/hooks.js';
import { ContextMenu } from '../ui/ContextMenu.jsx';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { confirmDialog } from '../ui/dialogs.js';
import { NoteEditor } from './NoteEditor.jsx';
import { NoteHeadColumn } from './NoteHeadColumn.jsx';
import { NoteHeaderTop } from './NoteHeaderTop.jsx';
import { noteMenuItems } from './note-menu.jsx';

const UNTITLED = 'Sans titre';

async function confirmAndDelete(note, onClose) {
  const confirmed = await confirmDialog({
    title: 'Supprimer la note ?',
    message: `« ${note.title || UNTITLED} » sera supprimée définitivement, y compris sur les appareils synchronisés.`,
    confirmLabel: 'Supprimer',
    danger: true,
  });
  if (!confirmed) return;
  deleteNote(note.id);
  onClose?.();
}

function menuActions(note, onClose) {
  return {
    exportMarkdown() {
      const file = exportNoteMarkdown(note.id);
      if (file) downloadTextFile(file.filename, file.content);
    },
    moveTo: (folderId) => updateNote(note.id, { folderId }),
    toggleArchived: () => updateNote(note.id, { archived: !note.archived }),
    remove: () => confirmAndDelete(note, onClose),
  };
}

/** The screen of one open note: header, icon and title, then the editor. */
export function NoteView({
  noteId,
  viewMode,
  onViewModeChange,
  onNavigate,
  onTagClick,
  onClose,
  rightPanelOpen,
  onToggleRightPanel,
  onEditorViewReady,
}) {
  useWorkspaceVersion();
  const [menu, setMenu] = useState(null);
  useEffect(() => setMenu(null), [noteId]);

  const note = getNote(noteId);
  if (!note) {
    return (
      <div className="note-view empty-state">
        <p>Cette note n'existe plus.</p>
      </div>
    );
  }
  return (
    <div className="note-view">
      <header className="note-header">
        <NoteHeaderTop
          note={note}
          viewMode={viewMode}
          onViewModeChange={onViewModeChange}
          rightPanelOpen={rightPanelOpen}
          onToggleRightPanel={onToggleRightPanel}
          onOpenMenu={setMenu}
        />
        <NoteHeadColumn key={note.id} note={note} />
      </header>
      <div className={`note-body mode-${viewMode === 'source' ? 'source' : 'live'}`}>
        <div className="pane pane-editor">
          {/* A text the editor cannot show leaves the header and its menu usable. */}
          <ErrorBoundary name="éditeur" resetKey={note.id}>
            <NoteEditor
              noteId={note.id}
              live={viewMode !== 'source'}
              onNavigate={onNavigate}
              onTagClick={onTagClick}
              onViewReady={onEditorViewReady}
            />
          </ErrorBoundary>
        </div>
      </div>
      {menu && (
        <ContextMenu
          items={noteMenuItems(note, listFolders(), folderPath, menuActions(note, onClose))}
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
