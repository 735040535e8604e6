// Raw IndexedDB helpers for the local database's tests (fake-indexeddb is installed by each test file).

/** The result of an IndexedDB request, as a promise. */
export function idbRequest(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** Every value of the "updates" store of the database `name`, in key order. */
export async function storedRecords(name) {
  const db = await idbRequest(indexedDB.open(name));
  try {
    return await idbRequest(db.transaction('updates', 'readonly').objectStore('updates').getAll());
  } finally {
    db.close();
  }
}

/**
 * Runs `edit(i)` for i from 0 to `count` - 1, letting `database` commit after every few as it does
 * between keystrokes, so that each edit is stored as a record of its own.
 */
export async function typedEdits(database, count, edit) {
  for (let i = 0; i < count; i += 1) {
    edit(i);
    if (i % 50 === 49) await database.whenStored();
  }
}
