/**
 * The worker that compacts the local database away from the page's thread: it opens the database
 * itself, so that the workspace's whole state never passes through the page.
 */
import { compactStoredRecords } from './compact-records.js';
import { openExistingDatabase } from './existing-database.js';

self.onmessage = async (event) => {
  const { id, name, last } = event.data ?? {};
  let db = null;
  try {
    if (typeof name !== 'string' || typeof last !== 'number') throw new Error('Demande de compactage invalide');
    db = await openExistingDatabase(name);
    const done = await compactStoredRecords(db, last);
    self.postMessage({ id, done });
  } catch (err) {
    self.postMessage({ id, error: String(err?.message ?? err) });
  } finally {
    db?.close();
  }
};
