/** Opening, from a worker, a database that the page has already created. */

/**
 * Resolves with a connection to the existing database `name`; rejects when it cannot be opened or
 * does not exist yet (one being created here would not be the page's). The connection closes when
 * another page upgrades or deletes the database.
 */
export function openExistingDatabase(name) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name);
    request.onsuccess = () => {
      const db = request.result;
      db.onversionchange = () => db.close();
      resolve(db);
    };
    request.onerror = () => reject(request.error);
    request.onupgradeneeded = () => request.transaction.abort();
  });
}
