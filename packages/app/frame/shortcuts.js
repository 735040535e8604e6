import { useEffect, useRef } from 'react';
import { runShortcutCommand } from './commands.js';
import { matchShortcut } from './shortcut-match.js';
import { AI_ENABLED } from '../assistant/ai/ai-settings.js';

/**
 * Runs the shortcut of a keydown event against the frame; returns whether it was one (its default
 * action is then prevented).
 */
export function runShortcut(event, frame) {
  const shortcut = matchShortcut(event, { aiEnabled: AI_ENABLED });
  if (!shortcut) return false;
  event.preventDefault();
  runShortcutCommand(shortcut, frame);
  return true;
}

/**
 * Installs the frame's keyboard shortcuts on the window while the frame is mounted. They work
 * wherever the focus is, in the editor, a field or an overlay.
 */
export function useShortcuts(frame) {
  const current = useRef(frame);
  current.current = frame;
  useEffect(() => {
    const onKeyDown = (event) => runShortcut(event, current.current);
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
