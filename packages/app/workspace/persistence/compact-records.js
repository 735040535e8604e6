/**
 * The local database's compaction: the stored records of a document written again as one record
 * holding their whole state, in the same store, so that the stored format stays the same.
 */
import * as Y from 'yjs';

const UPDATES = 'updates';

const isBytes = (value) => Object.prototype.toString.call(value) === '[object Uint8Array]';

/**
 * The whole state of the records applied in order to a fresh document, as one update: records that
 * are not updates or cannot be applied are passed over, as at load.
 */
export function compactRecords(records) {
  const doc = new Y.Doc();
  Y.transact(doc, () => {
    for (const record of records) {
      if (!isBytes(record)) continue;
      try {
        Y.applyUpdate(doc, record);
      } catch {
        // Skipped at load too: the compacted record holds what the document held.
      }
    }
  });
  const whole = Y.encodeStateAsUpdate(doc);
  doc.destroy();
  return whole;
}

/**
 * In one transaction of the open database `db`: reads the records up to the key `last`, writes
 * their whole state as one new record and removes them; later records stay. Resolves with
 * { key, count }: the new record's key and the number of records left, or null when the
 * transaction did not commit (the records are then as they were).
 */
export function compactStoredRecords(db, last) {
  return new Promise((resolve) => {
    let tx;
    try {
      tx = db.transaction([UPDATES], 'readwrite');
    } catch {
      resolve(null);
      return;
    }
    const store = tx.objectStore(UPDATES);
    const range = IDBKeyRange.upperBound(last);
    const values = store.getAll(range);
    const result = { key: null, count: 0 };
    values.onsuccess = () => {
      if (values.result.length === 0) return;
      const added = store.add(compactRecords(values.result));
      added.onsuccess = () => {
        result.key = added.result;
      };
      store.delete(range);
      const count = store.count();
      count.onsuccess = () => {
        result.count = count.result;
      };
    };
    tx.oncomplete = () => resolve(result.key === null ? null : result);
    tx.onabort = () => resolve(null);
    tx.onerror = (event) => event.preventDefault?.();
  });
}
