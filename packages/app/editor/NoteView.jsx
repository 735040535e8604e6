import { useEffect, useState } from 'react';
import { folderPath, getNote, listFolders } from '../workspace/store.js';
import { useWorkspaceVersion } from '../workspace/hooks.js';
import { ContextMenu } from '../ui/ContextMenu.jsx';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { NoteEditor } from './NoteEditor.jsx';
import { NoteHeadColumn } from './NoteHeadColumn.jsx';
import { NoteHeaderTop } from './NoteHeaderTop.jsx';
import { noteViewMenuItems } from './note-view-menu.jsx';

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
          items={noteViewMenuItems(note, listFolders(), folderPath, { onDeleted: onClose })}
          x={menu.x}
          y={menu.y}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}
