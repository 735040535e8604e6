import { useEffect, useMemo, useRef, useState } from 'react';
import { createNote } from '../workspace/notes/store.js';
import { useFileImport } from './import/use-file-import.js';
import { useMediaQuery } from './use-media-query.js';
import { useNoteExists } from './use-workspace-selection.js';
import { useOverlays } from './use-overlays.js';
import { useTabs } from './tabs/use-tabs.js';
import { useWorkspaceStart } from './use-workspace-start.js';
import { NOTES_VIEW } from './views.js';
import { loadView, saveView } from './view-state.js';

/** Sent by the editor to open the writing assistant. */
export const OPEN_AI_EVENT = 'orvanne:open-ai';

/**
 * The frame's state and operations in one bag, handed to the views, the rail, the overlays and
 * the commands. Flags take a value or a function of the current one, like a state setter.
 */
export function useFrame() {
  const tabs = useTabs();
  const [view, setViewState] = useState(loadView);
  const [viewMode, setViewMode] = useState('live');
  const [query, setQuery] = useState('');
  const [sidebarVisible, setSidebarVisible] = useState(true);
  const [rightPanelOpen, setRightPanelOpen] = useState(true);
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [overlays, overlay] = useOverlays();
  const isMobile = useMediaQuery();
  const currentNoteExists = useNoteExists(tabs.currentNoteId);
  const editorViewRef = useRef(null);
  const importInputRef = useRef(null);

  useWorkspaceStart(tabs);
  const importFiles = useFileImport();

  useEffect(() => {
    const openAssistant = () => overlay.open('assistant');
    window.addEventListener(OPEN_AI_EVENT, openAssistant);
    return () => window.removeEventListener(OPEN_AI_EVENT, openAssistant);
  }, [overlay]);

  const operations = useMemo(() => {
    const setView = (id) => {
      saveView(id);
      setViewState(id);
    };
    const openInActiveTab = (noteId) => {
      tabs.openInActiveTab(noteId);
      setDrawerOpen(false);
    };
    const openNote = (noteId) => {
      setView(NOTES_VIEW);
      openInActiveTab(noteId);
    };
    return {
      setView,
      openInActiveTab,
      openNote,
      newNoteInActiveTab: () => openInActiveTab(createNote()),
      addTab: tabs.addTab,
      closeTab: tabs.closeTab,
      selectTab: tabs.selectTab,
      clearActiveTab: tabs.clearActiveTab,
      setViewMode,
      toggleViewMode: () => setViewMode((mode) => (mode === 'live' ? 'source' : 'live')),
      setQuery,
      filterByTag: (tag) => {
        setQuery(`#${tag}`);
        setSidebarVisible(true);
      },
      setSidebarVisible,
      setRightPanelOpen,
      setDrawerOpen,
      openOverlay: overlay.open,
      closeOverlay: overlay.close,
      toggleOverlay: overlay.toggle,
      openSettings: (tab = 'appearance') => overlay.open('settings', { tab }),
      setEditorView: (editorView) => {
        editorViewRef.current = editorView ?? null;
      },
      getEditorView: () => editorViewRef.current,
      // Loaded with the editor, whose view it moves: a static import would put the editor's code in the first bundle.
      jumpToHeading: (heading) =>
        import('./jump-to-heading.js').then(({ jumpToHeading }) => jumpToHeading(editorViewRef.current, heading)),
      importInputRef,
      importFiles,
      openImport: () => importInputRef.current?.click(),
    };
  }, [tabs.openInActiveTab, tabs.addTab, tabs.closeTab, tabs.selectTab, tabs.clearActiveTab, overlay, importFiles]);

  return {
    view,
    tabs: tabs.tabs,
    activeTab: tabs.active,
    currentNoteId: tabs.currentNoteId,
    currentNoteExists,
    viewMode,
    query,
    sidebarVisible,
    rightPanelOpen,
    drawerOpen,
    isMobile,
    overlays,
    ...operations,
  };
}
