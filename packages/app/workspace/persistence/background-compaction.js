/**
 * The local database's compaction in a Web Worker, so that re-encoding a large workspace (and
 * reading and writing its whole state) never blocks typing; on the page's thread where workers are
 * missing (tests) or the worker cannot start or fails.
 */
import { compactStoredRecords } from './compact-records.js';
import { workerJobs } from './worker-jobs.js';

const inWorker = workerJobs(() => new Worker(new URL('./compaction-worker.js', import.meta.url), { type: 'module' }));

/**
 * Compacts the records of the database `name` up to the key `last` (see `compactStoredRecords`),
 * in a worker with a connection of its own where it can, else through `db`, the page's connection.
 * Resolves as `compactStoredRecords` does.
 */
export function compactInBackground(db, name, last) {
  return inWorker({ name, last }).then((result) => (result === undefined ? compactStoredRecords(db, last) : result));
}
