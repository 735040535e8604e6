// Start-up benchmark of the built page: a stored workspace of 1,000 and of 10,000 notes (about 2 KB of
// Markdown each) is put into the page's IndexedDB, then the page is loaded a few times and timed from
// navigation to the sidebar listing the notes, with the longest task of the load (up to the page
// settling), the longest of those that began before the notes were listed, and the JS heap. Beside
// it, in the same run and alternating with it, the reference: a page with only yjs and plain DOM
// that reads the same database, applies it to a bare document and lists the root notes as plain
// rows. Prints a table of figures, references and ratios.
// Run from the repository root: node bench/startup.js
import os from 'node:os';
import { startServer } from '../scripts/server/server.js';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { longTasksSince, median, ratio, recordLongTasks, settled } from './support/page-timing.js';
import { buildReferencePage, routeReferencePage } from './support/reference-page.js';
import { noteTitle, storeWorkspace, workspaceUpdate } from './support/stored-workspace.js';

const SIZES = [1000, 10000];
const LOADS = 5;
// The notes are listed at once when the stored state has loaded; the sidebar renders the rows in
// view, so the first of the root notes (by title) is the one to wait for.
const FIRST_ROOT_TITLE = noteTitle(0);

/**
 * { listed, longest, first }: ms from navigation until `ready` holds, the longest task until the page
 * settles, and the longest of those that began before the notes were listed (what held them back).
 */
async function timedLoad(page, url, ready, arg) {
  await page.goto(url, { waitUntil: 'commit' });
  const listed = await page
    .waitForFunction(ready, arg, { polling: 'raf', timeout: 120000 })
    .then((handle) => handle.jsonValue());
  await settled(page);
  const tasks = await longTasksSince(page, 0);
  const longest = (list) => list.reduce((m, t) => Math.max(m, t.duration), 0);
  return { listed, longest: longest(tasks), first: longest(tasks.filter((t) => t.start < listed)) };
}

const appListed = (t) => (document.querySelector(`.sidebar .tree-item.note[title="${t}"]`) ? performance.now() : false);
const referenceListed = () => (document.body.dataset.done === 'load' ? performance.now() : false);

async function heapUsedMb(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  await cdp.detach();
  return metrics.find((m) => m.name === 'JSHeapUsedSize').value / 2 ** 20;
}

async function main() {
  const reference = await buildReferencePage();
  const browser = await launchBrowser();
  const rows = [];
  const loadBefore = os.loadavg()[0];
  try {
    for (const count of SIZES) {
      const update = workspaceUpdate(count);
      const served = await startServer({ root: BENCH_DIST, port: 0 });
      const { url } = served;
      const page = await browser.context.newPage();
      await prepareShell(page);
      await page.addInitScript(recordLongTasks);
      await storeWorkspace(page, url, update);
      const referenceUrl = `${await routeReferencePage(page, url, reference)}#load`;
      const app = [];
      const bare = [];
      for (let k = 0; k < LOADS; k += 1) {
        app.push(await timedLoad(page, url, appListed, FIRST_ROOT_TITLE));
        bare.push(await timedLoad(page, referenceUrl, referenceListed, null));
      }
      await timedLoad(page, url, appListed, FIRST_ROOT_TITLE);
      const heap = await heapUsedMb(page);
      rows.push({ count, updateMb: update.length / 2 ** 20, app, bare, heap });
      await page.close();
      await served.close();
    }
  } finally {
    await browser.close();
    await reference.remove();
  }

  console.log(`Start-up of the built page ${measuredPage()}, headless Chromium: navigation -> the sidebar lists the notes, and the`);
  console.log('longest task until the page settles; reference: yjs applies the same database and plain rows list the');
  console.log(`root notes. Medians of ${LOADS} loads each, alternating. ${os.cpus().length} CPUs, load ${loadBefore.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  const widths = [7, 9, 30, 12, 8, 30, 12, 8, 16, 10];
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd(widths[i])).join(' '));
  line(['notes', 'stored', 'listed (each load)', 'reference', 'ratio', 'longest task (each load)', 'reference', 'ratio', 'before listed', 'JS heap']);
  for (const r of rows) {
    const listed = r.app.map((x) => x.listed);
    const longest = r.app.map((x) => x.longest);
    const refListed = median(r.bare.map((x) => x.listed));
    const refLongest = median(r.bare.map((x) => x.longest));
    line([
      r.count,
      `${r.updateMb.toFixed(1)} MB`,
      `${Math.round(median(listed))} ms (${listed.map(Math.round).join('/')})`,
      `${Math.round(refListed)} ms`,
      ratio(median(listed), refListed),
      `${Math.round(median(longest))} ms (${longest.map(Math.round).join('/')})`,
      `${Math.round(refLongest)} ms`,
      ratio(median(longest), refLongest),
      `${Math.round(median(r.app.map((x) => x.first)))} ms`,
      `${r.heap.toFixed(1)} MB`,
    ]);
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
