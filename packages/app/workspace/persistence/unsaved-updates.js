/**
 * Keeps the last changes of a page that goes away before IndexedDB has committed them: they are
 * written to local storage when the page is hidden and merged into the document at the next start.
 */
import * as Y from 'yjs';

export const UNSAVED_UPDATES_KEY = 'orvanne.unsavedUpdates';

const toBase64 = (bytes) => {
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(bin);
};
const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

/** Merges changes kept by an earlier page into the document and forgets them, even when unreadable. */
export function restoreUnsavedUpdates(doc) {
  let saved;
  try {
    saved = localStorage.getItem(UNSAVED_UPDATES_KEY);
  } catch {
    return;
  }
  if (saved === null) return;
  try {
    Y.applyUpdate(doc, fromBase64(saved), UNSAVED_UPDATES_KEY);
  } catch (err) {
    // Reported once: an unreadable value would fail the same way at every start.
    console.error('Modifications non enregistrées illisibles, abandonnées.', err);
  }
  try {
    localStorage.removeItem(UNSAVED_UPDATES_KEY);
  } catch {
    // Storage unavailable: nothing to forget.
  }
}

/**
 * Follows which changes the database has committed, through its "change" events and its
 * `whenStored` promise.
 */
export function guardUnsavedUpdates(persistence) {
  let pending = [];
  let confirming = false;
  let stopped = false;
  persistence.whenFailed.then(() => {
    stopped = true;
    pending = [];
  });

  const confirm = () => {
    if (confirming || stopped || pending.length === 0) return;
    confirming = true;
    const count = pending.length;
    persistence.whenStored().then((stored) => {
      confirming = false;
      // A failed write keeps its changes here until a later page stores them.
      if (!stored || stopped) return;
      pending = pending.slice(count);
      confirm();
    });
  };

  // The database hands on each change it is given to store, so that no update listener of the
  // document's own makes yjs encode the state that the database loads.
  persistence.on('change', (update) => {
    if (stopped) return;
    pending.push(update);
    confirm();
  });

  const keep = () => {
    if (pending.length === 0) return;
    try {
      localStorage.setItem(UNSAVED_UPDATES_KEY, toBase64(Y.mergeUpdates(pending)));
    } catch {
      // Storage full or unavailable: nothing more can be kept.
    }
  };
  window.addEventListener('pagehide', keep);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keep();
  });
  return { pendingCount: () => pending.length };
}
