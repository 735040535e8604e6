/** Reading the local database's stored records, from the page or from a worker. */

const UPDATES = 'updates';

/**
 * Requests, in the transaction of `store`, the values and keys of the records from the key `from`
 * on, in key order; both are read once the last request succeeds.
 */
export function requestRecordsFrom(store, from) {
  const range = IDBKeyRange.lowerBound(from);
  return { values: store.getAll(range), keys: store.getAllKeys(range) };
}

/** Resolves with { values, keys } of the records of the open database `db` from the key `from` on. */
export function readRecordsFrom(db, from) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction([UPDATES], 'readonly');
    const { values, keys } = requestRecordsFrom(tx.objectStore(UPDATES), from);
    keys.onsuccess = () => resolve({ values: values.result, keys: keys.result });
    tx.onabort = () => reject(tx.error ?? new Error('Lecture du stockage local impossible'));
  });
}
