/** Long work cut into short slices that run between the page's other tasks, so none blocks input. */

// Idle slices stay short, so that a key pressed during one waits little; hurried slices are
// longer, since someone waits for the result, but still yield well within a frame budget.
export const IDLE_SLICE_MS = 12;
export const HURRIED_SLICE_MS = 40;

const idleCallbacks = () => typeof globalThis.requestIdleCallback === 'function';
// A key or a click met during a slice would wait for its end: where the platform tells of pending
// input, the slice ends at the next step instead. Asked at most once a millisecond, since asking
// costs about as much as a short step.
const inputPending = () => globalThis.navigator?.scheduling?.isInputPending?.() === true;
const INPUT_CHECK_MS = 1;

/**
 * Calls `step()` again and again until it returns false: in idle periods (or short timer slices
 * where the platform has none), back to back once `hurry()` was called, or all at once on
 * `finish()`. `done` resolves when the work is over (a step that throws ends it too), `cancel()`
 * stops it without resolving.
 */
export function runInSlices(step) {
  let over = false;
  let hurried = false;
  let pending = null;
  let resolveDone;
  const done = new Promise((resolve) => {
    resolveDone = resolve;
  });

  const unschedule = () => {
    if (pending?.idle !== undefined) globalThis.cancelIdleCallback(pending.idle);
    if (pending?.timer !== undefined) clearTimeout(pending.timer);
    pending = null;
  };
  const end = () => {
    over = true;
    unschedule();
    resolveDone();
  };
  // At least one step per slice, so that the work advances even when idle time or input leaves
  // none. A step that throws ends the work: `done` resolves and the error goes on to the caller.
  const runFor = (ms) => {
    const stop = performance.now() + ms;
    let inputCheck = -Infinity;
    for (;;) {
      let more = false;
      try {
        more = step();
      } finally {
        if (!more) end();
      }
      if (!more) return;
      const now = performance.now();
      if (now >= stop) return;
      if (now - inputCheck >= INPUT_CHECK_MS) {
        inputCheck = now;
        if (inputPending()) return;
      }
    }
  };
  const schedule = () => {
    if (over) return;
    if (!hurried && idleCallbacks()) {
      pending = {
        idle: globalThis.requestIdleCallback((deadline) => {
          pending = null;
          runFor(Math.min(IDLE_SLICE_MS, deadline.timeRemaining()));
          schedule();
        }),
      };
    } else {
      pending = {
        timer: setTimeout(() => {
          pending = null;
          runFor(hurried ? HURRIED_SLICE_MS : IDLE_SLICE_MS);
          schedule();
        }, 0),
      };
    }
  };
  schedule();

  return {
    done,
    hurry() {
      if (over || hurried) return;
      hurried = true;
      unschedule();
      schedule();
    },
    finish() {
      while (!over) runFor(Infinity);
    },
    cancel() {
      over = true;
      unschedule();
    },
  };
}
