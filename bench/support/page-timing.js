// Timing helpers run inside the benchmarked pages.

/**
 * An init script that records every long task (over 50 ms, the browser's own measure) from the
 * page's start into `window.__longTasks` as { start, duration }.
 */
export function recordLongTasks() {
  window.__longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.__longTasks.push({ start: entry.startTime, duration: entry.duration });
  }).observe({ type: 'longtask', buffered: true });
}

/** The long tasks recorded so far, from `since` (page time in ms) on. */
export function longTasksSince(page, since = 0) {
  return page.evaluate((from) => window.__longTasks.filter((t) => t.start + t.duration >= from), since);
}

/** Resolves once the page has had `quietMs` without a long task (at most `limitMs`). */
export function settled(page, quietMs = 1500, limitMs = 60000) {
  return page.evaluate(
    ([quiet, limit]) =>
      new Promise((resolve) => {
        const started = performance.now();
        const check = () => {
          const last = window.__longTasks.reduce((t, task) => Math.max(t, task.start + task.duration), 0);
          const now = performance.now();
          if (now - Math.max(last, started) >= quiet || now - started >= limit) resolve(now);
          else setTimeout(check, 100);
        };
        check();
      }),
    [quietMs, limitMs],
  );
}

export const sorted = (values) => [...values].sort((a, b) => a - b);
export const median = (values) => sorted(values)[Math.floor(values.length / 2)];
export const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.max(0, Math.ceil((p / 100) * values.length) - 1))];
export const ratio = (value, reference) => (reference > 0 ? `${(value / reference).toFixed(2)}x` : 'n/a');
