import { useEffect, useMemo, useState } from 'react';
import * as tabs from './tabs-state.js';

/** The frame's note tabs: state kept in local storage and the operations on it. */
export function useTabs() {
  const [state, setState] = useState(() => tabs.loadTabsState());
  const active = tabs.clampActive(state);
  const currentNoteId = state.tabs[active] ?? null;

  useEffect(() => {
    tabs.saveTabsState(state);
  }, [state.tabs, active]);

  useEffect(() => {
    tabs.saveLastNote(currentNoteId);
  }, [currentNoteId]);

  const ops = useMemo(
    () => ({
      openInActiveTab: (noteId) => setState((s) => tabs.openInActive(s, noteId)),
      addTab: () => setState(tabs.addTab),
      closeTab: (index) => setState((s) => tabs.closeTab(s, index)),
      clearActiveTab: () => setState((s) => tabs.openInActive(s, null)),
      selectTab: (index) => setState((s) => ({ ...s, active: index })),
      showOnly: (noteId) => setState({ tabs: [noteId], active: 0 }),
      dropMissingNotes: (noteExists) => setState((s) => tabs.dropMissingNotes(s, noteExists)),
    }),
    [],
  );

  return { tabs: state.tabs, active, currentNoteId, ...ops };
}
