/** Waiting for the next painted frame. */

// A page that paints no frames (hidden) goes on after this wait instead.
const PAINT_WAIT_MS = 100;

/** Resolves once the next frame has been painted, or after `PAINT_WAIT_MS` when none comes. */
export function afterNextPaint() {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, PAINT_WAIT_MS);
    if (typeof requestAnimationFrame !== 'function') return;
    requestAnimationFrame(() =>
      setTimeout(() => {
        clearTimeout(timer);
        resolve();
      }, 0),
    );
  });
}
