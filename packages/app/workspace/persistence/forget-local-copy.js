/** Forgets this browser's copy of the workspace, so that the next account starts from its own. */
import { workspacePersistence, WORKSPACE_DB_NAME } from './persistence.js';
import { UNSAVED_UPDATES_KEY } from './unsaved-updates.js';
import { forgetHistory } from '../history/history.js';

function deleteDatabase(name) {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.deleteDatabase(name);
    } catch {
      resolve(false);
      return;
    }
    request.onsuccess = () => resolve(true);
    request.onerror = () => resolve(false);
    // Another connection still open (a worker, another tab): the deletion goes on once it closes,
    // which the reload that follows does for this page's own.
    request.onblocked = () => resolve(false);
  });
}

function forgetUnsavedUpdates() {
  try {
    localStorage.removeItem(UNSAVED_UPDATES_KEY);
  } catch {
    // nothing kept
  }
}

/**
 * Closes and deletes the local database and drops the changes kept for the next start, also those
 * the page would keep while it goes away; resolves to whether the database was deleted.
 */
export async function forgetLocalWorkspace() {
  await workspacePersistence?.destroy();
  // The snapshots hold the same texts.
  if (typeof indexedDB !== 'undefined') await forgetHistory();
  forgetUnsavedUpdates();
  // Registered after the keeper of unsaved changes, so it runs after it when the page goes.
  window.addEventListener('pagehide', forgetUnsavedUpdates);
  document.addEventListener('visibilitychange', forgetUnsavedUpdates);
  return typeof indexedDB === 'undefined' ? true : deleteDatabase(WORKSPACE_DB_NAME);
}
