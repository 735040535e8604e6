import { useCallback, useEffect, useRef, useState } from 'react';
import { createNote, getNote } from '../workspace/store.js';
import { useWorkspaceVersion } from '../workspace/hooks.js';
import { Dashboard } from '../views/Dashboard.jsx';
import { KanbanView } from '../views/KanbanView.jsx';
import { GanttView } from '../views/GanttView.jsx';
import { GraphView } from '../views/GraphView.jsx';
import { AssistantPanel } from '../assistant/AssistantPanel.jsx';
import { VexloPanel } from '../assistant/VexloPanel.jsx';
import { CommandPalette } from './CommandPalette.jsx';
import { DialogHost } from '../ui/DialogHost.jsx';
import { ErrorBoundary } from '../ui/ErrorBoundary.jsx';
import { LeftRail } from './LeftRail.jsx';
import { MobileTopBar } from './MobileTopBar.jsx';
import { NotesView } from './NotesView.jsx';
import { OpenedFileViewer } from './OpenedFileViewer.jsx';
import { SettingsDialog } from './SettingsDialog.jsx';
import { Sidebar } from './Sidebar.jsx';
import { IMPORT_ACCEPT } from './import-files.js';
import { jumpToHeading } from './jump-to-heading.js';
import { buildPaletteCommands } from './palette-commands.js';
import { useShortcuts } from './shortcuts.js';
import { useFileImport } from './use-file-import.js';
import { useMediaQuery } from './use-media-query.js';
import { useTabs } from './use-tabs.js';
import { useWorkspaceStart } from './use-workspace-start.js';
import { loadView, saveView } from './view-state.js';

export const OPEN_AI_EVENT = 'orvanne:open-ai';

function tabDescriptor(noteId) {
  const note = noteId == null ? null : getNote(noteId);
  return { noteId, title: note?.title ?? '', icon: note?.icon };
}

/** The application frame: views, tabs, panels and overlays, and everything they are handed. */
export function AppFrame() {
  useWorkspaceVersion();
  const tabs = useTabs();
  const [view, setViewState] = useState(loadView);
  const [viewMode, setViewMode] = useState('live');
  const [query, setQuery] = useState('');
  const [sidebarVisible, setSidebarVisible] = useState(true);
  const [rightPanelOpen, setRightPanelOpen] = useState(true);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [paletteOpen, setPaletteOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [settingsTab, setSettingsTab] = useState('appearance');
  const [aiPanelOpen, setAiPanelOpen] = useState(false);
  const [vexloPanelOpen, setVexloPanelOpen] = useState(false);
  const editorViewRef = useRef(null);
  const fileInputRef = useRef(null);
  const isMobile = useMediaQuery();

  useWorkspaceStart(tabs);
  const importList = useFileImport();

  useEffect(() => {
    const openAi = () => setAiPanelOpen(true);
    window.addEventListener(OPEN_AI_EVENT, openAi);
    return () => window.removeEventListener(OPEN_AI_EVENT, openAi);
  }, []);

  const setView = useCallback((id) => {
    saveView(id);
    setViewState(id);
  }, []);
  const openInActiveTab = useCallback(
    (noteId) => {
      tabs.openInActiveTab(noteId);
      setDrawerOpen(false);
    },
    [tabs.openInActiveTab],
  );
  const openNote = useCallback(
    (noteId) => {
      setView('notes');
      openInActiveTab(noteId);
    },
    [setView, openInActiveTab],
  );
  const openSettings = useCallback((tab = 'appearance') => {
    setSettingsTab(tab);
    setSettingsOpen(true);
  }, []);
  const filterByTag = useCallback((tag) => {
    setQuery(`#${tag}`);
    setSidebarVisible(true);
  }, []);

  const frame = {
    tabs: { ...tabs, openInActiveTab },
    currentNoteId: tabs.currentNoteId,
    sidebarVisible,
    setSidebarVisible,
    viewMode,
    setViewMode,
    rightPanelOpen,
    toggleRightPanel: () => setRightPanelOpen((open) => !open),
    filterByTag,
    setEditorView: (editorView) => {
      editorViewRef.current = editorView ?? null;
    },
    jumpToHeading: (heading) => jumpToHeading(editorViewRef.current, heading),
    newNoteInActiveTab: () => openInActiveTab(createNote()),
    openPalette: () => setPaletteOpen(true),
    openAiPanel: () => setAiPanelOpen(true),
  };

  const operations = {
    view,
    openNote,
    openInActiveTab,
    addTab: tabs.addTab,
    closeTab: tabs.closeTab,
    setView,
    toggleViewMode: () => setViewMode((mode) => (mode === 'live' ? 'source' : 'live')),
    openSettings,
    setPaletteOpen,
    setSidebarVisible,
    setRightPanelOpen,
    setAiPanelOpen,
    setVexloPanelOpen,
    openImport: () => fileInputRef.current?.click(),
    currentNoteId: tabs.currentNoteId,
    getEditorView: () => editorViewRef.current,
  };
  useShortcuts(operations);
  const paletteCommands = paletteOpen ? buildPaletteCommands(operations) : [];

  const currentNoteExists = tabs.currentNoteId != null && getNote(tabs.currentNoteId) != null;
  const sidebarShown = isMobile ? view === 'notes' : sidebarVisible;
  const closeDrawerAnd = (fn) => () => {
    fn();
    setDrawerOpen(false);
  };

  let className = 'app';
  if (!sidebarVisible) className += ' sidebar-collapsed';
  if (drawerOpen) className += ' drawer-open';

  return (
    <div className={className}>
      <ErrorBoundary name="aperçu du fichier" paneClass="error-boundary-overlay">
        <OpenedFileViewer />
      </ErrorBoundary>
      <ErrorBoundary name="barre du haut" paneClass="mobile-topbar">
        <MobileTopBar drawerOpen={drawerOpen} onToggleDrawer={() => setDrawerOpen((open) => !open)} />
      </ErrorBoundary>
      {drawerOpen && <div className="drawer-backdrop" onClick={() => setDrawerOpen(false)} />}
      <ErrorBoundary name="rail" paneClass="left-rail">
        <LeftRail
          view={view}
          showBrand={!sidebarShown}
          onSelectView={(id) => {
            setView(id);
            setDrawerOpen(false);
          }}
          onOpenSettings={closeDrawerAnd(() => setSettingsOpen(true))}
          onOpenVexlo={closeDrawerAnd(() => setVexloPanelOpen(true))}
        />
      </ErrorBoundary>
      {sidebarShown && (
        <ErrorBoundary name="barre latérale" paneClass="sidebar">
          <Sidebar activeNoteId={tabs.currentNoteId} onOpenNote={openNote} query={query} onQueryChange={setQuery} onOpenPalette={frame.openPalette} />
        </ErrorBoundary>
      )}
      <ErrorBoundary name={`vue ${view}`} paneClass="main" resetKey={view}>
        {view === 'home' ? (
          <Dashboard
            onOpenNote={openNote}
            onNewNote={() => {
              setView('notes');
              openInActiveTab(createNote());
            }}
            onGoto={setView}
          />
        ) : view === 'kanban' ? (
          <KanbanView onOpenNote={openNote} onOpenSettings={openSettings} />
        ) : view === 'gantt' ? (
          <GanttView onOpenNote={openNote} />
        ) : view === 'graph' ? (
          <GraphView onOpenNote={openNote} />
        ) : (
          <NotesView frame={frame} tabDescriptors={tabs.tabs.map(tabDescriptor)} noteExists={currentNoteExists} />
        )}
      </ErrorBoundary>
      {paletteOpen && (
        <ErrorBoundary name="palette" paneClass="error-boundary-overlay" onClose={() => setPaletteOpen(false)}>
          <CommandPalette commands={paletteCommands} onOpenNote={openNote} onClose={() => setPaletteOpen(false)} />
        </ErrorBoundary>
      )}
      {settingsOpen && (
        <ErrorBoundary name="réglages" paneClass="error-boundary-overlay" onClose={() => setSettingsOpen(false)}>
          <SettingsDialog initialTab={settingsTab} onClose={() => setSettingsOpen(false)} />
        </ErrorBoundary>
      )}
      {aiPanelOpen && currentNoteExists && (
        <ErrorBoundary name="assistant d'écriture" paneClass="error-boundary-overlay" onClose={() => setAiPanelOpen(false)}>
          <AssistantPanel
            noteId={tabs.currentNoteId}
            getView={() => editorViewRef.current}
            onClose={() => setAiPanelOpen(false)}
            onOpenSettings={() => {
              setAiPanelOpen(false);
              openSettings('ai');
            }}
          />
        </ErrorBoundary>
      )}
      {vexloPanelOpen && (
        <ErrorBoundary name="assistant Vexlo" paneClass="error-boundary-overlay" onClose={() => setVexloPanelOpen(false)}>
          <VexloPanel getView={() => editorViewRef.current} onClose={() => setVexloPanelOpen(false)} />
        </ErrorBoundary>
      )}
      <ErrorBoundary name="dialogues" paneClass="error-boundary-overlay">
        <DialogHost />
      </ErrorBoundary>
      <input
        ref={fileInputRef}
        type="file"
        accept={IMPORT_ACCEPT}
        multiple
        hidden
        onChange={(event) => {
          const files = Array.from(event.target.files ?? []);
          event.target.value = '';
          importList(files);
        }}
      />
    </div>
  );
}
