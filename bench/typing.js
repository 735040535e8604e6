// Typing benchmark of the built page: a note open in the full app beside 10,000 other stored notes
// (about 2 KB of Markdown each, in folders), and the reference measured in the same run: the same
// app and note with no other note. Times each key from the key event to the frame painted after it
// (median and 99th percentile), with the pointer over the editor and resting over the sidebar, and
// the longest task in the pauses between bursts of typing (the debounced sidebar and tag updates,
// the modification-time bump, the local database's compaction once 500 changes are stored).
// Prints figures, references and ratios. Run from the repository root: node bench/typing.js
import os from 'node:os';
import { startServer } from '../scripts/server/server.js';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { longTasksSince, median, percentile, ratio, recordLongTasks, settled } from './support/page-timing.js';
import { noteTitle, storeWorkspace, storedRecordCount, workspaceUpdate } from './support/stored-workspace.js';

const OTHER_NOTES = 10000;
const KEYS_PER_PHASE = 120;
const BURSTS = 14;
const KEYS_PER_BURST = 25;
// Longer than every quiet time of the app: content 300 ms, modification bump 1200 ms, compaction 1000 ms.
const PAUSE_MS = 2500;
const TYPED = 'lorem ipsum dolor sit amet ';

/** Records, for every key pressed, the time from its event to the frame painted after it. */
function recordKeys() {
  window.__keys = [];
  window.addEventListener(
    'keydown',
    () => {
      const start = performance.now();
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => window.__keys.push(performance.now() - start);
        channel.port2.postMessage(null);
      });
    },
    true,
  );
}

function openTheNote() {
  localStorage.setItem('orvanne.view', 'notes');
  localStorage.setItem('orvanne.tabs2', JSON.stringify({ tabs: ['note-0'], active: 0 }));
}

async function typeKeys(page, count, offset) {
  const before = await page.evaluate(() => window.__keys.length);
  for (let i = 0; i < count; i += 1) {
    const ch = TYPED[(offset + i) % TYPED.length];
    await page.keyboard.press(ch === ' ' ? 'Space' : ch);
    await page.waitForFunction((n) => window.__keys.length >= n, before + i + 1, { polling: 'raf' });
  }
  return page.evaluate((from) => window.__keys.slice(from), before);
}

async function session(browser, count) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  await prepareShell(page);
  await page.addInitScript(recordLongTasks);
  await page.addInitScript(recordKeys);
  await page.addInitScript(openTheNote);
  await storeWorkspace(page, served.url, workspaceUpdate(count));
  await page.goto(served.url);
  await page.locator(`.sidebar .tree-item.note[title="${noteTitle(0)}"]`).waitFor({ timeout: 120000 });
  const editor = page.locator('.editor-host .cm-content');
  await editor.waitFor();
  await settled(page);
  await editor.click();
  await page.keyboard.press('Control+End');
  const result = { overEditor: [], overSidebar: [], pauses: [], keys: [] };
  const editorBox = await editor.boundingBox();
  const sidebarBox = await page.locator('.sidebar-scroll').boundingBox();

  await page.mouse.move(editorBox.x + editorBox.width / 2, editorBox.y + 40);
  result.overEditor = await typeKeys(page, KEYS_PER_PHASE, 0);
  await page.mouse.move(sidebarBox.x + sidebarBox.width / 2, sidebarBox.y + sidebarBox.height / 2);
  result.overSidebar = await typeKeys(page, KEYS_PER_PHASE, KEYS_PER_PHASE);

  const recordsBefore = await storedRecordCount(page);
  let typed = 2 * KEYS_PER_PHASE;
  for (let b = 0; b < BURSTS; b += 1) {
    result.keys.push(...(await typeKeys(page, KEYS_PER_BURST, typed)));
    typed += KEYS_PER_BURST;
    const from = await page.evaluate(() => performance.now());
    await page.waitForTimeout(PAUSE_MS);
    const tasks = await longTasksSince(page, from);
    result.pauses.push(tasks.reduce((m, t) => Math.max(m, t.duration), 0));
  }
  result.records = { before: recordsBefore, after: await storedRecordCount(page), typed };
  await page.close();
  await served.close();
  return result;
}

async function main() {
  const browser = await launchBrowser();
  const loadBefore = os.loadavg()[0];
  let full;
  let bare;
  try {
    bare = await session(browser, 1);
    full = await session(browser, OTHER_NOTES + 1);
  } finally {
    await browser.close();
  }
  const ms = (v) => `${v.toFixed(1)} ms`;
  console.log(`Typing in the full app ${measuredPage()}, headless Chromium: a note beside ${OTHER_NOTES} other stored notes; reference: the same`);
  console.log(`app and note alone. Key event -> painted frame; the longest task of each ${PAUSE_MS} ms pause after a burst of`);
  console.log(`${KEYS_PER_BURST} keys (0 = none over 50 ms). ${os.cpus().length} CPUs, load ${loadBefore.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  const widths = [40, 20, 14, 8];
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd(widths[i])).join(' '));
  line(['figure', `${OTHER_NOTES} other notes`, 'reference', 'ratio']);
  const row = (label, value, reference) => line([label, ms(value), ms(reference), ratio(value, reference)]);
  row('key, pointer over the editor: median', median(full.overEditor), median(bare.overEditor));
  row('key, pointer over the editor: p99', percentile(full.overEditor, 99), percentile(bare.overEditor, 99));
  row('key, pointer over the sidebar: median', median(full.overSidebar), median(bare.overSidebar));
  row('key, pointer over the sidebar: p99', percentile(full.overSidebar, 99), percentile(bare.overSidebar, 99));
  row('key between pauses: p99', percentile(full.keys, 99), percentile(bare.keys, 99));
  row('key between pauses: max', Math.max(...full.keys), Math.max(...bare.keys));
  row('longest task in a pause: median', median(full.pauses), median(bare.pauses));
  row('longest task in a pause: max', Math.max(...full.pauses), Math.max(...bare.pauses));
  console.log(`longest task of each pause (${OTHER_NOTES} other notes): ${full.pauses.map(Math.round).join(' / ')}`);
  const compacted = (r) => `${r.records.before} -> ${r.records.after} after ${r.records.typed} keys`;
  console.log(`stored records: ${compacted(full)} (reference ${compacted(bare)})`);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
