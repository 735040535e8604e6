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

/** Merges changes kept by an earlier page into the document and forgets them. */
export function restoreUnsavedUpdates(doc) {
  try {
    const saved = localStorage.getItem(UNSAVED_UPDATES_KEY);
    if (!saved) return;
    Y.applyUpdate(doc, fromBase64(saved), UNSAVED_UPDATES_KEY);
    localStorage.removeItem(UNSAVED_UPDATES_KEY);
  } catch (err) {
    console.error(err);
  }
}

/**
 * Follows which local changes the database has committed; a change counts as committed once a
 * read of the updates store, started after its write, completes (IndexedDB orders them).
 */
export function guardUnsavedUpdates(persistence, doc) {
  let pending = [];
  let confirming = false;
  let stopped = false;
  persistence._db.catch(() => {
    stopped = true;
    pending = [];
  });

  const confirm = () => {
    if (confirming || !persistence.db || pending.length === 0) return;
    confirming = true;
    const count = pending.length;
    let tx;
    try {
      tx = persistence.db.transaction('updates', 'readonly');
    } catch {
      confirming = false;
      return;
    }
    tx.oncomplete = () => {
      pending = pending.slice(count);
      confirming = false;
      confirm();
    };
    tx.onabort = () => {
      confirming = false;
    };
  };

  doc.on('update', (update, origin) => {
    if (origin === persistence || stopped) return;
    pending.push(update);
    confirm();
  });
  persistence.whenSynced.then(confirm);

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
