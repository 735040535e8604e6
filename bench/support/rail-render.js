// Timing a view's render in benchmark pages: from the rail button's click to the painted frame,
// coming from another view each time.
import { afterPaint } from './after-paint.js';
import { settled } from './page-timing.js';

/** An init script for `timeRailRenders`: `window.__afterPaint()` as in `after-paint.js`. */
export const installAfterPaint = `window.__afterPaint = ${afterPaint.toString()};`;

/** In the page: clicks the rail button `label` and times it up to the painted frame holding `shown`. */
function renderOnce([label, shown]) {
  const button = document.querySelector(`nav.left-rail button[aria-label="${label}"]`);
  const start = performance.now();
  button.click();
  return window.__afterPaint().then((painted) => {
    if (!document.querySelector(shown)) throw new Error(`${shown} was not drawn in the frame after the click`);
    return painted - start;
  });
}

/**
 * `count` renders of the view of the rail button `label`, each from the view `from` (its rail
 * label) once the page is quiet; `view` is the selector of the view left, `shown` of the view drawn.
 */
export async function timeRailRenders(page, { label, view, shown, from = 'Notes', count }) {
  const rail = page.getByRole('navigation', { name: 'Navigation principale' });
  const times = [];
  for (let i = 0; i < count; i += 1) {
    await rail.getByRole('button', { name: from, exact: true }).click();
    await page.locator(view).waitFor({ state: 'detached' });
    await settled(page, 300);
    times.push(await page.evaluate(renderOnce, [label, shown]));
  }
  return times;
}
