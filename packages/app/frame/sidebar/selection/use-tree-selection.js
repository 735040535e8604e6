/** The tree's multi-selection: clicks by the selection rules, Escape and Delete on the window. */
import { useCallback, useEffect, useRef, useState } from 'react';
import { clickSelection, splitSelection } from './selection.js';
import { askDeleteSelection } from '../menus/delete-questions.js';

const EMPTY = { selection: new Set(), anchor: null };

function isTextField(element) {
  if (!element) return false;
  return element.tagName === 'INPUT' || element.tagName === 'TEXTAREA' || element.tagName === 'SELECT' || element.isContentEditable;
}

/**
 * { selection, clickRow, setSelection, clear, requestDelete, getSelection } for the tree's rows.
 * `shownKeys()` gives the keys of the selectable rows shown, in the tree's order (rows scrolled out
 * of view included). `prune` drops keys whose row no longer exists; it runs again on `version`.
 */
export function useTreeSelection(shownKeys, prune, version) {
  const [state, setState] = useState(EMPTY);
  const stateRef = useRef(state);
  stateRef.current = state;
  const shownKeysRef = useRef(shownKeys);
  shownKeysRef.current = shownKeys;
  const asking = useRef(false);

  const clear = useCallback(() => setState(EMPTY), []);
  const getSelection = useCallback(() => stateRef.current.selection, []);
  const setSelection = useCallback((selection) => setState((current) => ({ ...current, selection })), []);

  const clickRow = useCallback(
    (event, key, action) => {
      const toggle = event.metaKey || event.ctrlKey;
      const next = clickSelection(stateRef.current, key, { shift: event.shiftKey, toggle }, shownKeysRef.current());
      setState({ selection: next.selection, anchor: next.anchor });
      if (next.runAction) action();
    },
    [],
  );

  const requestDelete = useCallback(async () => {
    if (asking.current) return;
    asking.current = true;
    try {
      if (await askDeleteSelection(splitSelection(stateRef.current.selection))) clear();
    } finally {
      asking.current = false;
    }
  }, [clear]);

  useEffect(() => {
    setState((current) => {
      const selection = prune(current.selection);
      return selection === current.selection ? current : { ...current, selection };
    });
    // `prune` reads the workspace, which `version` stands for.
  }, [version]);

  const hasSelection = state.selection.size > 0;
  useEffect(() => {
    if (!hasSelection) return undefined;
    const onKeyDown = (event) => {
      if (event.key === 'Escape') {
        clear();
      } else if ((event.key === 'Delete' || event.key === 'Backspace') && !isTextField(document.activeElement)) {
        event.preventDefault();
        requestDelete();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [hasSelection, clear, requestDelete]);

  return { selection: state.selection, clickRow, setSelection, clear, requestDelete, getSelection };
}
