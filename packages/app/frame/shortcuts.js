import { useEffect, useRef } from 'react';
import { createNote } from '../workspace/store.js';
import { matchShortcut } from './shortcut-match.js';

/** In this build the AI features are built in, so ⌘J opens the writing assistant. */
const AI_SHORTCUT_ENABLED = true;

const flip = (open) => !open;

const ACTIONS = {
  palette: (ops) => ops.setPaletteOpen(flip),
  newNote: (ops) => ops.openNote(createNote()),
  viewMode: (ops) => ops.toggleViewMode(),
  vexlo: (ops) => ops.setVexloPanelOpen(flip),
  ai: (ops) => ops.setAiPanelOpen(flip),
  graph: (ops) => ops.setView(ops.view === 'graph' ? 'notes' : 'graph'),
  newTab: (ops) => {
    ops.setView('notes');
    ops.addTab();
  },
  sidebar: (ops) => ops.setSidebarVisible(flip),
};

/**
 * Runs the shortcut of a keydown event against the frame's operations; returns whether it was
 * one (its default action is then prevented).
 */
export function runShortcut(event, operations) {
  const action = matchShortcut(event, { aiEnabled: AI_SHORTCUT_ENABLED });
  if (!action) return false;
  event.preventDefault();
  ACTIONS[action](operations);
  return true;
}

/**
 * Installs the frame's keyboard shortcuts on the window while the frame is mounted. They work
 * wherever the focus is, in the editor, a field or an overlay.
 */
export function useShortcuts(operations) {
  const current = useRef(operations);
  current.current = operations;
  useEffect(() => {
    const onKeyDown = (event) => runShortcut(event, current.current);
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
