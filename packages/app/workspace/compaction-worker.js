/**
 * The worker that compacts the local database away from the page's thread: it opens the database
 * itself, so that the workspace's whole state never passes through the page.
 */
import { compactStoredRecords } from './compact-records.js';

function openDatabase(name) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    // Only an existing database is compacted: one being created here is not the page's.
    request.onupgradeneeded = () => request.transaction.abort();
  });
}

self.onmessage = async (event) => {
  const { id, name, last } = event.data ?? {};
  let db = null;
  try {
    if (typeof name !== 'string' || typeof last !== 'number') throw new Error('Demande de compactage invalide');
    db = await openDatabase(name);
    // A page that upgrades or deletes the database must not wait for this connection.
    db.onversionchange = () => db.close();
    const done = await compactStoredRecords(db, last);
    self.postMessage({ id, done });
  } catch (err) {
    self.postMessage({ id, error: String(err?.message ?? err) });
  } finally {
    db?.close();
  }
};
