/** The workspace document kept in the web view's IndexedDB. */
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { workspaceDoc } from '../document/doc.js';
import { LocalDatabase } from './local-database.js';
import { guardUnsavedUpdates, restoreUnsavedUpdates } from './unsaved-updates.js';

export const WORKSPACE_DB_NAME = 'orvanne-notes-workspace';

const never = new Promise(() => {});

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
  // The worker's read keeps the desktop program's longest start-up task short; a web page has the
  // sync library's longer encode for its other tabs anyway, and there the worker's start would only
  // delay the listing.
  const persistence = new LocalDatabase(WORKSPACE_DB_NAME, workspaceDoc, { readInWorker: isDesktopShell });
  persistence.whenFailed.then(reportFailure);
  if (typeof window !== 'undefined' && typeof document !== 'undefined') {
    guardUnsavedUpdates(persistence, workspaceDoc);
    // Merged once the stored state is in, so that the kept changes integrate at once and are stored.
    persistence.whenSynced.then(() => restoreUnsavedUpdates(workspaceDoc));
  }
  return persistence;
}

let started = false;
let resolveSynced;

/** The persistence once started; null before, and when IndexedDB is missing. */
export let workspacePersistence = null;

/** Resolves with the persistence once the stored state has been applied; never when the database failed. */
export const whenSynced = new Promise((resolve) => {
  resolveSynced = resolve;
});

/**
 * Opens the local database and starts loading the stored state into the document, once per page:
 * later calls return the same persistence.
 */
export function startPersistence() {
  if (started) return workspacePersistence;
  started = true;
  workspacePersistence = openPersistence();
  workspacePersistence?.whenSynced.then(resolveSynced);
  return workspacePersistence;
}

/** Resolves with the number of stored records that could not be read at load; never when all could. */
export const localHistoryDamage = whenSynced.then((persistence) =>
  persistence.skippedRecords > 0 ? persistence.skippedRecords : never,
);

/** Calls `fn` once when the stored state has loaded; later subscribers are not called. */
export function onceSynced(fn) {
  // A subscriber may come before the page's start-up, in a test for instance: it needs the database.
  const persistence = startPersistence();
  if (!persistence || persistence.synced) return () => {};
  let active = true;
  persistence.once('synced', () => {
    if (active) fn();
  });
  return () => {
    active = false;
  };
}
