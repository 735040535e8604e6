import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { HURRIED_SLICE_MS, IDLE_SLICE_MS, runInSlices } from './idle-slices.js';

const STEP_MS = 5;

// Steps that each take STEP_MS on a clock of their own, recording the slice they ran in.
let clock;
let slice;
function work(total) {
  const ranIn = [];
  const step = () => {
    ranIn.push(slice);
    clock += STEP_MS;
    return ranIn.length < total;
  };
  return { ranIn, step };
}
const stepsPerSlice = (ranIn) => [...ranIn.reduce((m, s) => m.set(s, (m.get(s) ?? 0) + 1), new Map()).values()];

// Idle callbacks queued by hand, each given a deadline of `remaining` ms.
function installIdleCallbacks(remaining) {
  const queued = new Map();
  let next = 1;
  globalThis.requestIdleCallback = (fn) => {
    queued.set(next, fn);
    return next++;
  };
  globalThis.cancelIdleCallback = (id) => queued.delete(id);
  return {
    queued,
    runOne() {
      const [id, fn] = queued.entries().next().value;
      queued.delete(id);
      slice += 1;
      fn({ timeRemaining: () => remaining, didTimeout: false });
    },
  };
}

beforeEach(() => {
  clock = 0;
  slice = 0;
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  vi.spyOn(performance, 'now').mockImplementation(() => clock);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  delete globalThis.requestIdleCallback;
  delete globalThis.cancelIdleCallback;
});

async function runTimerSlices() {
  while (vi.getTimerCount() > 0) {
    slice += 1;
    await vi.advanceTimersToNextTimerAsync();
  }
}

describe('runInSlices', () => {
  it('runs nothing in the caller\'s task, then slices of at most the idle length, until the work is over', async () => {
    const { ranIn, step } = work(10);
    const job = runInSlices(step);
    expect(ranIn).toEqual([]);
    await runTimerSlices();
    await job.done;
    expect(ranIn).toHaveLength(10);
    const perSlice = Math.ceil(IDLE_SLICE_MS / STEP_MS);
    expect(stepsPerSlice(ranIn)).toEqual([perSlice, perSlice, perSlice, 10 - 3 * perSlice]);
  });

  it('uses idle callbacks, shorter ones when little idle time is left, and at least one step each', () => {
    const idle = installIdleCallbacks(7);
    const { ranIn, step } = work(5);
    runInSlices(step);
    idle.runOne();
    idle.runOne();
    expect(stepsPerSlice(ranIn)).toEqual([2, 2]);

    const short = installIdleCallbacks(0);
    const other = work(3);
    runInSlices(other.step);
    short.runOne();
    short.runOne();
    expect(stepsPerSlice(other.ranIn)).toEqual([1, 1]);
  });

  it('runs back to back in longer timer slices once hurried', async () => {
    const callbacks = installIdleCallbacks(50);
    const { ranIn, step } = work(20);
    const job = runInSlices(step);
    callbacks.runOne();
    job.hurry();
    expect(callbacks.queued.size).toBe(0);
    await runTimerSlices();
    await job.done;
    const idle = Math.ceil(IDLE_SLICE_MS / STEP_MS);
    const hurried = HURRIED_SLICE_MS / STEP_MS;
    expect(stepsPerSlice(ranIn)).toEqual([idle, hurried, hurried, 20 - idle - 2 * hurried]);
  });

  // Hurried slices hold HURRIED_SLICE_MS / STEP_MS = 8 steps when no input waits.
  it.each([
    ['after the second step only', (steps) => steps === 2, [2, 8, 2]],
    ['all the time', () => true, Array(12).fill(1)],
  ])('ends a slice at the next step when input is pending (%s), and goes on in the next one', async (_, pendingAfter, expected) => {
    let pending = false;
    vi.stubGlobal('navigator', { scheduling: { isInputPending: () => pending } });
    const { ranIn, step } = work(12);
    const job = runInSlices(() => {
      const more = step();
      pending = pendingAfter(ranIn.length);
      return more;
    });
    job.hurry();
    await runTimerSlices();
    await job.done;
    expect(stepsPerSlice(ranIn)).toEqual(expected);
  });

  it('asks whether input is pending at most once a millisecond of work', async () => {
    const asked = vi.fn(() => false);
    vi.stubGlobal('navigator', { scheduling: { isInputPending: asked } });
    let steps = 0;
    // 400 steps of a quarter of a millisecond each.
    const job = runInSlices(() => {
      clock += 0.25;
      steps += 1;
      return steps < 400;
    });
    job.hurry();
    await runTimerSlices();
    await job.done;
    expect(steps).toBe(400);
    expect(asked.mock.calls.length).toBeGreaterThan(0);
    expect(asked.mock.calls.length).toBeLessThanOrEqual(100);
  });

  it('finishes the rest at once on finish()', async () => {
    const { ranIn, step } = work(10);
    const job = runInSlices(step);
    job.finish();
    expect(ranIn).toHaveLength(10);
    expect(vi.getTimerCount()).toBe(0);
    await job.done;
  });

  it('ends the work when a step throws, and passes the error on', async () => {
    let calls = 0;
    const job = runInSlices(() => {
      calls += 1;
      throw new Error('panne');
    });
    expect(() => job.finish()).toThrow('panne');
    await job.done;
    expect(calls).toBe(1);
    expect(vi.getTimerCount()).toBe(0);
  });
});
