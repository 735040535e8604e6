import { afterEach, describe, expect, it } from 'vitest';
import { workerJobs } from './worker-jobs.js';

// A worker that answers each job when told to, and records whether it was ended.
class HeldWorker {
  jobs = [];
  terminated = false;

  postMessage(job) {
    this.jobs.push(job);
  }

  answer(job = this.jobs.shift()) {
    this.onmessage({ data: { id: job.id, done: job.value } });
  }

  terminate() {
    this.terminated = true;
  }
}

afterEach(() => {
  delete globalThis.Worker;
});

describe('jobs handed to a worker', () => {
  it('ends the worker once no job waits, and starts another for a later job', async () => {
    globalThis.Worker = HeldWorker;
    const started = [];
    const run = workerJobs(() => {
      const worker = new HeldWorker();
      started.push(worker);
      return worker;
    });

    const first = run({ value: 'un' });
    const second = run({ value: 'deux' });
    expect(started).toHaveLength(1);
    started[0].answer();
    expect(await first).toBe('un');
    // One job still waits: its worker goes on.
    expect(started[0].terminated).toBe(false);
    started[0].answer();
    expect(await second).toBe('deux');
    expect(started[0].terminated).toBe(true);

    const third = run({ value: 'trois' });
    expect(started).toHaveLength(2);
    started[1].answer();
    expect(await third).toBe('trois');
    expect(started[1].terminated).toBe(true);
  });
});
