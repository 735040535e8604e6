/** What asks the mirror for a pass: document changes, focus, visibility, the folder watch, start-up. */
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { contentsMap, foldersMap, notesMap } from '../document/doc.js';
import { startLiveWatch } from './live-watch.js';
import { MIRROR_CHANGE_DELAY_MS, scheduleMirrorSync } from './schedule.js';

export const MIRROR_FOCUS_DELAY_MS = 200;
export const MIRROR_WATCH_DELAY_MS = 400;
export const MIRROR_START_DELAY_MS = 300;

let started = false;

/** Installs the mirror's triggers for the page's life and schedules the first pass (desktop only). */
export function startMirror() {
  if (!isDesktopShell || started) return;
  started = true;
  const onChange = () => scheduleMirrorSync(MIRROR_CHANGE_DELAY_MS);
  for (const map of [contentsMap, notesMap, foldersMap]) map.observeDeep(onChange);
  window.addEventListener('focus', () => scheduleMirrorSync(MIRROR_FOCUS_DELAY_MS));
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') scheduleMirrorSync(MIRROR_FOCUS_DELAY_MS);
  });
  startLiveWatch(() => scheduleMirrorSync(MIRROR_WATCH_DELAY_MS));
  scheduleMirrorSync(MIRROR_START_DELAY_MS);
}
