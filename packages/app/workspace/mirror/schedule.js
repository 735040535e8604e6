/** When passes run: one at a time, the last request wins, a request during a pass runs once after it. */
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { whenSynced } from '../persistence/persistence.js';
import { runMirrorPass } from './pass.js';

export const MIRROR_CHANGE_DELAY_MS = 800;
export const MIRROR_RERUN_DELAY_MS = 400;
// Longest a requested pass waits while requests keep coming (steady typing), so that an edit made
// meanwhile by another program is met while the app's own change is still recent.
export const MIRROR_MAX_WAIT_MS = 5_000;
export const MIRROR_FAILURE_MESSAGE = 'Miroir Markdown : synchro impossible';

let timer = null;
let deadline = null;
let running = false;
let rerun = false;

/**
 * Runs a pass after `delay` ms, replacing the pending one; a pass first asked for more than 5 s
 * ago runs now, however often it was put off since.
 */
export function scheduleMirrorSync(delay = MIRROR_CHANGE_DELAY_MS) {
  if (!isDesktopShell) return;
  const now = Date.now();
  deadline ??= now + MIRROR_MAX_WAIT_MS;
  clearTimeout(timer);
  timer = setTimeout(() => {
    timer = null;
    deadline = null;
    syncMirror();
  }, Math.max(0, Math.min(delay, deadline - now)));
}

/** Runs a pass at once (the palette command). */
export function syncMirrorNow() {
  scheduleMirrorSync(0);
}

/**
 * One pass, made of runs that list ever deeper levels until one has listed them all; resolves when
 * it has ended. A call during a pass asks for one more, 400 ms after it.
 */
export async function syncMirror() {
  if (!isDesktopShell) return;
  if (running) {
    rerun = true;
    return;
  }
  running = true;
  try {
    await whenSynced;
    // Each run settles what it listed; the next lists the deeper levels the one before left.
    while (await runMirrorPass());
  } catch (err) {
    console.warn(MIRROR_FAILURE_MESSAGE, err);
  } finally {
    running = false;
    if (rerun) {
      rerun = false;
      scheduleMirrorSync(MIRROR_RERUN_DELAY_MS);
    }
  }
}
