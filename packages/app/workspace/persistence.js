/** The workspace document kept in the web view's IndexedDB. */
import { IndexeddbPersistence } from 'y-indexeddb';
import { workspaceDoc } from './doc.js';
import { guardUnsavedUpdates, restoreUnsavedUpdates } from './unsaved-updates.js';

export const WORKSPACE_DB_NAME = 'orvanne-notes-workspace';

let reportFailure;
/** Resolves with the error when the database cannot be opened; never resolves otherwise. */
export const persistenceFailure = new Promise((resolve) => {
  reportFailure = resolve;
});

function openPersistence() {
  if (typeof indexedDB === 'undefined') {
    reportFailure(new Error('IndexedDB indisponible'));
    return null;
  }
  try {
    const persistence = new IndexeddbPersistence(WORKSPACE_DB_NAME, workspaceDoc);
    if (typeof window !== 'undefined' && typeof document !== 'undefined') {
      guardUnsavedUpdates(persistence, workspaceDoc);
      // Merged once the stored state is in, so that the kept changes integrate at once and are stored.
      persistence.whenSynced.then(() => restoreUnsavedUpdates(workspaceDoc));
    }
    persistence._db.catch((err) => {
      // The library's own chain on the same promise rejects unhandled; the frame reports this error.
      if (typeof window !== 'undefined') {
        window.addEventListener('unhandledrejection', (event) => {
          if (event.reason === err) event.preventDefault();
        });
      }
      reportFailure(err);
    });
    return persistence;
  } catch (err) {
    reportFailure(err);
    return null;
  }
}

export const workspacePersistence = openPersistence();

/** Resolves once the stored state has been applied to the document; never when the database failed. */
export const whenSynced = workspacePersistence ? workspacePersistence.whenSynced : new Promise(() => {});

/** Calls `fn` once when the stored state has loaded; later subscribers are not called. */
export function onceSynced(fn) {
  if (!workspacePersistence || workspacePersistence.synced) return () => {};
  let active = true;
  workspacePersistence.once('synced', () => {
    if (active) fn();
  });
  return () => {
    active = false;
  };
}
