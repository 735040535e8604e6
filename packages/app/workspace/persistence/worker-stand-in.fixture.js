// Plays the browser's worker for one worker module in this thread: the module runs with a `self` of
// its own and every message is copied as structured data, as between threads. A worker of any other
// module cannot be created, so its callers take their page-thread path.

/**
 * Installs `Worker` for the module `file`, loaded by `load`; `failing` is "construct" (no worker
 * can be created) or "error" (the worker fails at its first message). Returns the workers created,
 * with `answers`, the messages the worker posted; each created worker is { url, options, terminated }.
 */
export async function installWorkerStandIn(file, load, { failing = null } = {}) {
  const created = [];
  const answers = [];
  let current = null;
  globalThis.self = {
    postMessage: (data, transfer = []) => {
      answers.push(data);
      const copy = structuredClone(data, { transfer });
      queueMicrotask(() => current.onmessage?.({ data: copy }));
    },
  };
  await load();
  const scope = globalThis.self;
  globalThis.Worker = class {
    constructor(url, options) {
      if (failing === 'construct' || !String(url).endsWith(`/${file}`)) throw new Error('Pas de worker');
      this.record = { url: String(url), options, terminated: false };
      created.push(this.record);
      current = this;
      this.onmessage = null;
      this.onerror = null;
    }

    postMessage(data) {
      const copy = structuredClone(data);
      if (failing === 'error') queueMicrotask(() => this.onerror?.(new Event('error')));
      else queueMicrotask(() => scope.onmessage({ data: copy }));
    }

    terminate() {
      this.record.terminated = true;
    }
  };
  created.answers = answers;
  return created;
}

/** Removes what `installWorkerStandIn` installed. */
export function removeWorkerStandIn() {
  delete globalThis.Worker;
  delete globalThis.self;
}
