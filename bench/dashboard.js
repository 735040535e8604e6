// Home dashboard benchmark of the built page, over 10,000 notes and a board of 5,000 cards: the
// view's render from the rail button's click to the painted dashboard (switching from the notes
// view each time). The reference is a workspace of 10 notes and a board of 10 cards, measured in
// the same run. Prints median and 99th percentile with ratios.
// Run from the repository root: node bench/dashboard.js
import os from 'node:os';
import * as Y from 'yjs';
import { startServer } from '../scripts/server/server.js';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { bigBoardUpdate } from './support/big-board.js';
import { median, percentile, ratio, recordLongTasks, settled } from './support/page-timing.js';
import { installAfterPaint, timeRailRenders } from './support/rail-render.js';
import { storeWorkspace, workspaceUpdate } from './support/stored-workspace.js';

const NOTES = 10000;
const COLUMNS = 50;
const CARDS_PER_COLUMN = 100;
const RENDERS = 20;

function openNotesView() {
  localStorage.setItem('orvanne.view', 'notes');
}

async function session(browser, notes, columns, perColumn) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await prepareShell(page);
  await page.addInitScript(recordLongTasks);
  await page.addInitScript(openNotesView);
  await page.addInitScript(installAfterPaint);
  await storeWorkspace(page, served.url, Y.mergeUpdates([workspaceUpdate(notes), bigBoardUpdate(columns, perColumn)]));
  await page.goto(served.url);
  await page.locator('nav.left-rail').waitFor({ timeout: 120000 });
  await settled(page);
  const render = await timeRailRenders(page, { label: 'Accueil', view: '.dashboard-view', shown: '.dashboard-tiles', count: RENDERS });
  await page.close();
  await served.close();
  return { render };
}

async function main() {
  const browser = await launchBrowser();
  const loadBefore = os.loadavg()[0];
  let full;
  let bare;
  try {
    bare = await session(browser, 10, 1, 10);
    full = await session(browser, NOTES, COLUMNS, CARDS_PER_COLUMN);
  } finally {
    await browser.close();
  }
  const ms = (v) => `${v.toFixed(1)} ms`;
  const cards = COLUMNS * CARDS_PER_COLUMN;
  console.log(`The home dashboard ${measuredPage()}, headless Chromium, with ${NOTES} notes and a board of ${cards} cards;`);
  console.log(`reference: 10 notes and a board of 10 cards. ${RENDERS} renders from the rail's click to the painted frame.`);
  console.log(`${os.cpus().length} CPUs, load ${loadBefore.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  const widths = [28, 16, 14, 8];
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd(widths[i])).join(' '));
  line(['figure', `${NOTES} notes`, 'reference', 'ratio']);
  line(['render: median', ms(median(full.render)), ms(median(bare.render)), ratio(median(full.render), median(bare.render))]);
  line(['render: p99', ms(percentile(full.render, 99)), ms(percentile(bare.render, 99)), ratio(percentile(full.render, 99), percentile(bare.render, 99))]);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
