import { useEffect, useRef, useState } from 'react';
import { folderPath, getNote, listFolders } from '../workspace/notes/store.js';
import { useWorkspaceVersion } from '../workspace/changes/hooks.js';
import { ContextMenu } from '../ui/ContextMenu.jsx';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { NoteEditor } from '../editor/NoteEditor.jsx';
import { NoteHeadColumn } from './NoteHeadColumn.jsx';
import { NoteHeaderTop } from './NoteHeaderTop.jsx';
import { chooseImageFiles } from '../editor/images/choose-images.js';
import { insertImages } from '../editor/images/insert-images.js';
import { noteViewMenuItems } from './note-view-menu.jsx';
import { SendToKanbanDialog } from './SendToKanbanDialog.jsx';
import { HistoryDialog } from './HistoryDialog.jsx';
import { NotePropertiesPanel } from './properties/PropertiesPanel.jsx';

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
  const [kanbanOpen, setKanbanOpen] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const editorView = useRef(null);
  useEffect(() => {
    setMenu(null);
    setKanbanOpen(false);
    setHistoryOpen(false);
  }, [noteId]);

  const note = getNote(noteId);
  if (!note) {
    return (
      <div className="note-view empty-state">
        <p>Cette note n'existe plus.</p>
      </div>
    );
  }
  const keepEditorView = (view) => {
    editorView.current = view ?? null;
    onEditorViewReady?.(view);
  };
  const chooseImages = () =>
    chooseImageFiles((images) => {
      if (editorView.current) insertImages(editorView.current, images);
    });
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
          onInsertImage={chooseImages}
        />
        <NoteHeadColumn key={note.id} note={note} />
        <ErrorBoundary name="propriétés" paneClass="error-boundary-inline" resetKey={note.id}>
          <NotePropertiesPanel noteId={note.id} onNavigate={onNavigate} />
        </ErrorBoundary>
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
              onViewReady={keepEditorView}
            />
          </ErrorBoundary>
        </div>
      </div>
      {menu && (
        <ContextMenu
          items={noteViewMenuItems(note, listFolders(), folderPath, {
            onDeleted: onClose,
            onSendToKanban: () => setKanbanOpen(true),
            onOpenHistory: () => setHistoryOpen(true),
          })}
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
        />
      )}
      {kanbanOpen && (
        <ErrorBoundary name="envoi vers un Kanban" paneClass="error-boundary-overlay" onClose={() => setKanbanOpen(false)}>
          <SendToKanbanDialog noteId={note.id} noteTitle={note.title || 'Sans titre'} onClose={() => setKanbanOpen(false)} />
        </ErrorBoundary>
      )}
      {historyOpen && (
        <ErrorBoundary name="historique des versions" paneClass="error-boundary-overlay" onClose={() => setHistoryOpen(false)}>
          <HistoryDialog noteId={note.id} onClose={() => setHistoryOpen(false)} />
        </ErrorBoundary>
      )}
    </div>
  );
}
