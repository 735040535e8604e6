/** What asks the mirror for a pass: document changes, focus, visibility, the folder watch, start-up. */
import { isDesktopShell } from '../../frame/desktop-shell.js';
import { contentsMap, foldersMap, notesMap } from '../doc.js';
import { mirrorDisk } from './disk.js';
import { MIRROR_ROOT } from './paths.js';
import { MIRROR_CHANGE_DELAY_MS, scheduleMirrorSync } from './sync.js';

export const MIRROR_FOCUS_DELAY_MS = 200;
export const MIRROR_WATCH_DELAY_MS = 400;
export const MIRROR_START_DELAY_MS = 300;
export const MIRROR_WATCH_FAILURE_MESSAGE = 'Miroir Markdown : surveillance en direct indisponible';

let started = false;

async function watchRoot() {
  try {
    const disk = await mirrorDisk();
    try {
      await disk.mkdir(MIRROR_ROOT);
    } catch {
      // the watch below tells
    }
    await disk.watch(MIRROR_ROOT, () => scheduleMirrorSync(MIRROR_WATCH_DELAY_MS));
  } catch (err) {
    console.warn(MIRROR_WATCH_FAILURE_MESSAGE, err);
  }
}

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
  watchRoot();
  scheduleMirrorSync(MIRROR_START_DELAY_MS);
}
