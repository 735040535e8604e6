/**
 * Jobs handed to one Web Worker and answered by id. A job the worker cannot do (no workers here,
 * the worker cannot start, fails or answers with an error) resolves with undefined, so that the
 * caller does it on the page's thread; a worker that could not start or failed is not tried again.
 * The worker ends once no job waits, and a later job starts another.
 */
export function workerJobs(startWorker) {
  let worker = null;
  let workerFailed = false;
  let nextId = 0;
  /** id -> resolve of the jobs the worker has not answered. */
  const waiting = new Map();

  function giveUpWorker() {
    workerFailed = true;
    worker?.terminate();
    worker = null;
    const left = [...waiting.values()];
    waiting.clear();
    for (const resolve of left) resolve(undefined);
  }

  function endWorker() {
    worker?.terminate();
    worker = null;
  }

  function start() {
    const started = startWorker();
    started.onmessage = (event) => {
      const { id, done, error } = event.data ?? {};
      const resolve = waiting.get(id);
      if (!resolve) return;
      waiting.delete(id);
      // An idle worker keeps its own heap, with what its last job read (a whole workspace), alive.
      if (waiting.size === 0) endWorker();
      resolve(error === undefined ? (done ?? null) : undefined);
    };
    started.onerror = (event) => {
      event.preventDefault?.();
      giveUpWorker();
    };
    started.onmessageerror = giveUpWorker;
    return started;
  }

  /** Posts `job` (with an id added); resolves with the worker's answer, or undefined. */
  return function run(job) {
    if (workerFailed || typeof Worker === 'undefined') return Promise.resolve(undefined);
    try {
      worker ??= start();
    } catch {
      workerFailed = true;
      return Promise.resolve(undefined);
    }
    const id = (nextId += 1);
    return new Promise((resolve) => {
      waiting.set(id, resolve);
      try {
        worker.postMessage({ ...job, id });
      } catch {
        waiting.delete(id);
        resolve(undefined);
      }
    });
  };
}
