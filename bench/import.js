// Import benchmark of the built page: 1,000 and 10,000 Markdown files of about 2 KB chosen at once
// in the app's hidden file input (as the palette's import command does) in headless Chromium; the
// desktop program embeds the same page. Times from the input's change to the "Import terminé"
// report, with the longest task meanwhile and whether progress was shown; beside it, in the same
// run, the reference: a page with only yjs and plain DOM that reads the same files at once, creates
// the notes in one transaction and lists their titles, and the time of that bare transaction alone.
// Prints figures, references and ratios.
// Run from the repository root: node bench/import.js
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { startServer } from '../scripts/server/server.js';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { longTasksSince, ratio, recordLongTasks } from './support/page-timing.js';
import { buildReferencePage, routeReferencePage } from './support/reference-page.js';
import { markdown } from './support/stored-workspace.js';

const SIZES = [1000, 10000];
const TIMEOUT_MS = 900000;

/** Notes the page time of the file input's change, and whether an import progress text shows up. */
function watchImport() {
  window.__progressSeen = [];
  document.addEventListener('change', () => {
    window.__importStart = performance.now();
  }, true);
  new MutationObserver(() => {
    const notice = document.querySelector('.import-progress');
    if (notice && window.__progressSeen.at(-1)?.text !== notice.textContent) {
      window.__progressSeen.push({ text: notice.textContent, at: performance.now() });
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

async function writeFiles(dir, count) {
  await fs.mkdir(dir, { recursive: true });
  const files = [];
  for (let i = 0; i < count; i += 1) {
    const file = path.join(dir, `Import ${String(i).padStart(5, '0')}.md`);
    await fs.writeFile(file, markdown(i));
    files.push(file);
  }
  return files;
}

async function appImport(browser, files) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await prepareShell(page);
  await page.addInitScript(recordLongTasks);
  await page.addInitScript(watchImport);
  await page.addInitScript(() => localStorage.setItem('orvanne.view', 'notes'));
  await page.goto(served.url);
  await page.locator('.sidebar .tree-item.note[title="Bienvenue dans Orvanne Notes"]').waitFor({ timeout: 60000 });
  await page.locator('input[type="file"]').setInputFiles(files);
  const dialog = page.getByRole('alertdialog', { name: 'Import terminé' });
  await dialog.waitFor({ timeout: TIMEOUT_MS });
  const end = await page.evaluate(() => performance.now());
  const start = await page.evaluate(() => window.__importStart);
  const message = (await dialog.innerText()).split('\n').find((l) => /importée/.test(l)) ?? '';
  const tasks = await longTasksSince(page, start);
  const progress = await page.evaluate(() => window.__progressSeen);
  await page.close();
  await served.close();
  const read = progress.length > 0 ? progress.at(-1).at - start : null;
  // The task of the change: the browser makes the input's file list in it, before any script runs.
  const inChange = (t) => t.start <= start && start <= t.start + t.duration;
  const longestOf = (list) => list.reduce((m, t) => Math.max(m, t.duration), 0);
  return { ms: end - start, read, longest: longestOf(tasks), afterChange: longestOf(tasks.filter((t) => !inChange(t))), change: longestOf(tasks.filter(inChange)), message, progress };
}

async function referenceImport(browser, files, reference) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await page.addInitScript(recordLongTasks);
  await page.goto(await routeReferencePage(page, served.url, reference));
  await page.locator('input[type="file"]').setInputFiles(files);
  await page.waitForFunction(() => document.body.dataset.done === 'import', null, { timeout: TIMEOUT_MS });
  const { ms, start, transact } = await page.evaluate(() => ({
    ms: window.__importEnd - window.__importStart,
    start: window.__importStart,
    transact: window.__transactMs,
  }));
  const tasks = await longTasksSince(page, start);
  await page.close();
  await served.close();
  return { ms, transact, longest: tasks.reduce((m, t) => Math.max(m, t.duration), 0) };
}

// The floor of the change's task: a page with nothing but a file input, given the same files.
const BLANK_PAGE = `<!doctype html><input type="file" multiple><script>
window.__longTasks = [];
new PerformanceObserver((list) => { for (const e of list.getEntries()) window.__longTasks.push(e.duration); }).observe({ type: 'longtask' });
document.querySelector('input').addEventListener('change', (event) => { window.__chosen = event.target.files.length; });
</script>`;

async function blankInputTask(browser, files) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await page.route(`${served.url}__blank`, (route) => route.fulfill({ contentType: 'text/html', body: BLANK_PAGE }));
  await page.goto(`${served.url}__blank`);
  await page.locator('input').setInputFiles(files);
  await page.waitForFunction(() => window.__chosen > 0, null, { timeout: TIMEOUT_MS });
  // A long task is reported once it ends: the next frame lets it in.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const longest = await page.evaluate(() => Math.max(0, ...window.__longTasks));
  await page.close();
  await served.close();
  return longest;
}

async function main() {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-import-bench-'));
  const reference = await buildReferencePage();
  const browser = await launchBrowser();
  const loadBefore = os.loadavg()[0];
  const rows = [];
  try {
    for (const count of SIZES) {
      const files = await writeFiles(path.join(dir, String(count)), count);
      const bare = await referenceImport(browser, files, reference);
      const app = await appImport(browser, files);
      const blank = await blankInputTask(browser, files);
      rows.push({ count, app, bare, blank });
    }
  } finally {
    await browser.close();
    await reference.remove();
    await fs.rm(dir, { recursive: true, force: true });
  }
  console.log(`Import of Markdown files chosen in the file input ${measuredPage()}, headless Chromium: change -> "Import terminé";`);
  console.log('reference: yjs and plain DOM read the same files at once, create the notes in one transaction, list them;');
  console.log('its bare transaction alone is the least that one transaction of these notes holds the page.');
  console.log(`${os.cpus().length} CPUs, load ${loadBefore.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  const widths = [7, 12, 12, 8, 14, 14, 16, 16, 24, 44];
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd(widths[i])).join(' '));
  line(['files', 'import', 'reference', 'ratio', 'longest task', 'reference', 'bare transaction', 'after the change', 'report', 'progress shown (files read after)']);
  for (const { count, app, bare } of rows) {
    const progress = app.progress.length > 0 ? `${app.progress.length} steps to "${app.progress.at(-1).text}" (${(app.read / 1000).toFixed(2)} s)` : 'none';
    line([count, `${(app.ms / 1000).toFixed(2)} s`, `${(bare.ms / 1000).toFixed(2)} s`, ratio(app.ms, bare.ms), `${Math.round(app.longest)} ms`, `${Math.round(bare.longest)} ms`, `${Math.round(bare.transact)} ms`, `${Math.round(app.afterChange)} ms`, app.message, progress]);
  }
  if (rows.length > 1) {
    const [small, large] = [rows[0], rows.at(-1)];
    console.log('after the change: the longest task once the input\'s own task (the change, the file list made) is over;');
    console.log(`the change's task itself: ${rows.map(({ count, app, blank }) => `${count} files ${Math.round(app.change)} ms (a page with only the input: ${Math.round(blank)} ms)`).join(', ')}`);
    console.log(`growth from ${small.count} to ${large.count} files: ${ratio(large.app.ms, small.app.ms)} (reference ${ratio(large.bare.ms, small.bare.ms)}; linear is ${large.count / small.count}x)`);
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
