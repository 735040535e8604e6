/**
 * The local database's compaction in a Web Worker, so that re-encoding a large workspace (and
 * reading and writing its whole state) never blocks typing; on the page's thread where workers are
 * missing (tests) or the worker cannot start or fails.
 */
import { compactStoredRecords } from './compact-records.js';

let worker = null;
let workerFailed = false;
let nextId = 0;
/** id -> resolve of the compactions the worker has not answered. */
const waiting = new Map();

function giveUpWorker() {
  workerFailed = true;
  worker?.terminate();
  worker = null;
  const left = [...waiting.values()];
  waiting.clear();
  for (const fallBack of left) fallBack();
}

function startWorker() {
  const started = new Worker(new URL('./compaction-worker.js', import.meta.url), { type: 'module' });
  started.onmessage = (event) => {
    const { id, done, error } = event.data ?? {};
    const job = waiting.get(id);
    if (!job) return;
    waiting.delete(id);
    job(error === undefined ? (done ?? null) : undefined);
  };
  started.onerror = (event) => {
    event.preventDefault?.();
    giveUpWorker();
  };
  started.onmessageerror = giveUpWorker;
  return started;
}

/**
 * Compacts the records of the database `name` up to the key `last` (see `compactStoredRecords`),
 * in a worker with a connection of its own where it can, else through `db`, the page's connection.
 * Resolves as `compactStoredRecords` does.
 */
export function compactInBackground(db, name, last) {
  const here = () => compactStoredRecords(db, last);
  if (workerFailed || typeof Worker === 'undefined') return here();
  try {
    worker ??= startWorker();
  } catch {
    workerFailed = true;
    return here();
  }
  const id = (nextId += 1);
  return new Promise((resolve) => {
    // Called with the worker's result, or with nothing when the worker could not do it.
    waiting.set(id, (result) => resolve(result === undefined ? here() : result));
    try {
      worker.postMessage({ id, name, last });
    } catch {
      waiting.delete(id);
      resolve(here());
    }
  });
}
