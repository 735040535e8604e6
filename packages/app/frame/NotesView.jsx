import { useEffect } from 'react';
import { onDemand } from '../ui/on-demand.jsx';
import { AiBubble } from '../assistant/bubble/AiBubble.jsx';
import { useAiSettings } from '../assistant/ai/ai-settings.js';
import { EmptyCard } from './EmptyCard.jsx';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { NoteTabs } from './tabs/NoteTabs.jsx';
import { PanelLeftIcon } from '../ui/icons.jsx';
import { shortcutLabel } from './shortcut-match.js';
import { useTabDescriptors } from './use-workspace-selection.js';
import { ViewHeading } from '../ui/ViewHeading.jsx';

// The editor is needed only once a note is open, which is never before the stored state is in.
const NoteView = onDemand(() => import('../note/NoteView.jsx'), (m) => m.NoteView);
const ContextPanel = onDemand(() => import('../note/context-panel/ContextPanel.jsx'), (m) => m.ContextPanel);

/** The notes view: tabs over the open note (or the empty card), then the context panel. */
export function NotesView({ frame }) {
  // A note of the stored tabs shows as soon as the stored state is in: its editor loads meanwhile.
  useEffect(() => {
    NoteView.preload();
    ContextPanel.preload();
  }, []);
  const ai = useAiSettings();
  const tabDescriptors = useTabDescriptors(frame.tabs);
  const { currentNoteId, currentNoteExists: noteExists } = frame;
  return (
    <>
      <main className="main">
        <ViewHeading>Notes</ViewHeading>
        {!frame.sidebarVisible && (
          <button
            type="button"
            className="icon-btn sidebar-reveal"
            title={`Afficher la barre latérale (${shortcutLabel('sidebar')})`}
            aria-label="Afficher la barre latérale"
            onClick={() => frame.setSidebarVisible(true)}
          >
            <PanelLeftIcon />
          </button>
        )}
        <ErrorBoundary name="onglets" paneClass="error-boundary-inline">
          <NoteTabs tabs={tabDescriptors} active={frame.activeTab} onSelect={frame.selectTab} onClose={frame.closeTab} onAdd={frame.addTab} />
        </ErrorBoundary>
        <ErrorBoundary name="note" paneClass="note-view" resetKey={noteExists ? currentNoteId : null}>
          {noteExists ? (
            <NoteView
              noteId={currentNoteId}
              viewMode={frame.viewMode}
              onViewModeChange={frame.setViewMode}
              onNavigate={frame.openInActiveTab}
              onTagClick={frame.filterByTag}
              onClose={frame.clearActiveTab}
              rightPanelOpen={frame.rightPanelOpen}
              onToggleRightPanel={() => frame.setRightPanelOpen((open) => !open)}
              onEditorViewReady={frame.setEditorView}
            />
          ) : (
            <EmptyCard onNewNote={frame.newNoteInActiveTab} onOpenPalette={() => frame.openOverlay('palette')} />
          )}
        </ErrorBoundary>
        {noteExists && ai.enabled && ai.bubble && (
          <ErrorBoundary name="bulle de l'assistant" paneClass="error-boundary-inline">
            <AiBubble onOpen={() => frame.openOverlay('assistant')} />
          </ErrorBoundary>
        )}
      </main>
      {frame.rightPanelOpen && noteExists && (
        <ErrorBoundary name="panneau contexte" paneClass="right-panel" resetKey={currentNoteId}>
          <ContextPanel noteId={currentNoteId} onNavigate={frame.openInActiveTab} onTagClick={frame.filterByTag} onOutlineClick={frame.jumpToHeading} />
        </ErrorBoundary>
      )}
    </>
  );
}
