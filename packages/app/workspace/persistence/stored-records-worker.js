/**
 * The worker that reads the local database's stored records for the page at start, so that turning
 * the stored values back into bytes (long for a large workspace) is not the page's work; the bytes
 * are handed over, not copied.
 */
import { openExistingDatabase } from './existing-database.js';
import { readRecordsFrom } from './stored-records.js';

const isBytes = (value) => Object.prototype.toString.call(value) === '[object Uint8Array]';

function buffersOf(values) {
  return [...new Set(values.filter(isBytes).map((bytes) => bytes.buffer))];
}

self.onmessage = async (event) => {
  const { id, name, from } = event.data ?? {};
  let db = null;
  try {
    if (typeof name !== 'string' || typeof from !== 'number') throw new Error('Demande de lecture invalide');
    db = await openExistingDatabase(name);
    const done = await readRecordsFrom(db, from);
    self.postMessage({ id, done }, buffersOf(done.values));
  } catch (err) {
    self.postMessage({ id, error: String(err?.message ?? err) });
  } finally {
    db?.close();
  }
};
