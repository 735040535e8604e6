// The window of the board benchmarks, a check that the board is measured on screen, and their run
// and table shared by both.
import os from 'node:os';
import { launchBrowser } from '../../tests/e2e/support/browser.js';
import { median, percentile, ratio } from './page-timing.js';

/** Tall enough for the columns to show below the indicators' chart of a board of 50 columns. */
export const BOARD_VIEWPORT = { width: 1280, height: 2000 };

/** Describes the columns' area within the window; throws when the columns are not on screen. */
export async function columnsOnScreen(page) {
  const shown = await page.evaluate(() => {
    const area = document.querySelector('.kanban-columns').getBoundingClientRect();
    const card = document.querySelector('.kanban-card').getBoundingClientRect();
    const visible = Math.max(0, Math.min(area.bottom, window.innerHeight) - Math.max(area.top, 0));
    return { top: Math.round(area.top), visible: Math.round(visible), cardOnScreen: card.top >= 0 && card.bottom <= window.innerHeight };
  });
  if (shown.visible < 300 || !shown.cardOnScreen) throw new Error(`the columns are not on screen: ${JSON.stringify(shown)}`);
  return `${shown.visible}px high from y=${shown.top}`;
}

/**
 * Runs `session(browser, columns, cardsPerColumn)` for a board of one card, then for the big board,
 * in one browser; gives both results and the load before the runs.
 */
export async function boardSessions(session, columns, cardsPerColumn) {
  const browser = await launchBrowser({ viewport: BOARD_VIEWPORT });
  const loadBefore = os.loadavg()[0];
  try {
    const bare = await session(browser, 1, 1);
    const full = await session(browser, columns, cardsPerColumn);
    return { bare, full, loadBefore };
  } finally {
    await browser.close();
  }
}

const ms = (v) => `${v.toFixed(1)} ms`;

/**
 * Prints the table's head (title lines, machine, window) and gives `rows(figures, indent)`, which
 * prints a median and a p99 line, with the ratio, for each `[label, key]` of `figures` read from
 * `full` and `bare` through `pick(result, key)`.
 */
export function boardTable({ title, cards, widths, run: { bare, full, loadBefore } }) {
  for (const text of title) console.log(text);
  console.log(`${os.cpus().length} CPUs, load ${loadBefore.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  console.log(`window ${BOARD_VIEWPORT.width}x${BOARD_VIEWPORT.height}; columns on screen: ${full.onScreen} (reference ${bare.onScreen})`);
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd(widths[i])).join(' '));
  line(['figure', `${cards} cards`, 'reference', 'ratio']);
  return function rows(figures, pick, indent = '') {
    for (const [label, key] of figures) {
      const [a, b] = [pick(full, key), pick(bare, key)];
      line([`${indent}${label}: median`, ms(median(a)), ms(median(b)), ratio(median(a), median(b))]);
      line([`${indent}${label}: p99`, ms(percentile(a, 99)), ms(percentile(b, 99)), ratio(percentile(a, 99), percentile(b, 99))]);
    }
  };
}
