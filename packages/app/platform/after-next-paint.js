/** Running work in a task after the next frame has been painted. */

// A page that paints no frames (hidden) runs the work after this wait instead.
const PAINT_WAIT_MS = 100;

/**
 * Calls `fn` once, in a task after the next frame has been painted, or after `PAINT_WAIT_MS` when
 * none comes; returns a function that cancels the call.
 */
export function afterNextPaint(fn) {
  let done = false;
  let frame = null;
  let task = null;
  const run = () => {
    if (done) return;
    done = true;
    clearTimeout(timer);
    clearTimeout(task);
    fn();
  };
  const timer = setTimeout(run, PAINT_WAIT_MS);
  if (typeof requestAnimationFrame === 'function') {
    frame = requestAnimationFrame(() => {
      frame = null;
      task = setTimeout(run, 0);
    });
  }
  return () => {
    done = true;
    clearTimeout(timer);
    clearTimeout(task);
    if (frame !== null) cancelAnimationFrame(frame);
  };
}

/** Resolves in a task after the next frame has been painted (or after `PAINT_WAIT_MS`). */
export const nextPaint = () => new Promise((resolve) => afterNextPaint(resolve));
