/**
 * Reading the stored records at start in a Web Worker, so that the page's thread only applies them.
 * Where workers are missing (tests) or the worker cannot do it, the caller reads on the page's thread.
 */
import { workerJobs } from './worker-jobs.js';

const inWorker = workerJobs(() => new Worker(new URL('./stored-records-worker.js', import.meta.url), { type: 'module' }));

const isRead = (read) =>
  Array.isArray(read?.values) && Array.isArray(read?.keys) && read.values.length === read.keys.length;

/**
 * Resolves with { values, keys } of the records of the database `name` from the key `from` on,
 * read by a connection of the worker's own; with undefined when the worker could not read them.
 */
export function readInBackground(name, from) {
  return inWorker({ name, from }).then((read) => (isRead(read) ? read : undefined));
}
