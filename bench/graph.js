// Note graph benchmark of the built page, over 10,000 notes joined by 30,000 wikilinks: the time
// from the rail button's click to the first painted frame and to the first painted frame after the
// automatic fit (which comes 450 ms after the nodes appear), and the frame time while the layout
// runs (the gaps between painted frames over the first seconds). Also at 2,000 notes / 6,000 links
// (the aim is frames under 16 ms there); the reference is 100 notes / 300 links in the same run.
// Beside each size, its floor: a bare page with the same SVG under the same stylesheet whose nodes
// all move every frame (support/graph-reference.js), timed the same way in the same run.
// Run from the repository root: node bench/graph.js
import os from 'node:os';
import * as Y from 'yjs';
import { startServer } from '../scripts/server/server.js';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { BENCH_DIST, measuredPage, prepareShell } from './support/app-page.js';
import { median, percentile, ratio, recordLongTasks, settled } from './support/page-timing.js';
import { openReference, snapshotDrawing } from './support/graph-reference.js';
import { storeWorkspace } from './support/stored-workspace.js';

const SIZES = [100, 2000, 10000];
const LINKS_PER_NOTE = 3;
const LINK_STEPS = [1, 7, 31].slice(0, LINKS_PER_NOTE);
const RUNS = 2;
const WATCH_MS = 4000;

const title = (i) => `Nœud ${i}`;

/** One update of `count` notes, each linking to three others by title. */
function linkedWorkspace(count) {
  const doc = new Y.Doc();
  const now = Date.now();
  doc.transact(() => {
    for (let i = 0; i < count; i += 1) {
      const id = `note-${i}`;
      const note = new Y.Map();
      for (const [key, value] of Object.entries({ id, title: title(i), folderId: null, pinned: false, favorite: false, archived: false })) {
        note.set(key, value);
      }
      note.set('createdAt', now - i * 60000);
      note.set('updatedAt', now - i * 30000);
      doc.getMap('notes').set(id, note);
      const targets = LINK_STEPS.map((step) => title((i + step) % count));
      const text = new Y.Text();
      text.insert(0, `# ${title(i)}\n\nVoir ${targets.map((t) => `[[${t}]]`).join(', ')}.\n`);
      doc.getMap('contents').set(id, text);
    }
  });
  return Y.encodeStateAsUpdate(doc);
}

function openNotesView() {
  localStorage.setItem('orvanne.view', 'notes');
}

/** In the page: opens the graph and follows the painted frames until `watch` ms after the fit. */
function graphOnce(watch) {
  const button = document.querySelector('nav.left-rail button[aria-label="Vue graphe"]');
  return new Promise((resolve, reject) => {
    const start = performance.now();
    const frames = [];
    let firstFrame = null;
    let fitted = null;
    // A frame's time stamp is when it was begun, which comes before a long task that holds it back:
    // a frame is taken as painted when the next one starts running, read from the clock then.
    let shown = false;
    let fitShown = false;
    const frame = (now) => {
      const running = performance.now() - start;
      if (shown && firstFrame === null) firstFrame = running;
      if (fitShown && fitted === null) fitted = running;
      const group = document.querySelector('.graph-svg > g');
      if (group) {
        frames.push(now);
        shown = true;
        // Shown first at scale 1; the fit may come before the first frame when that one is late.
        if (!group.getAttribute('transform')?.endsWith(' scale(1)')) fitShown = true;
      }
      if (running > 120000) reject(new Error('the graph was not fitted within two minutes'));
      else if (fitted !== null && running > fitted + watch) {
        const gaps = frames.slice(1).map((t, i) => t - frames[i]);
        resolve({ firstFrame, fitted, gaps, nodes: document.querySelectorAll('.graph-nodes .node').length });
      } else requestAnimationFrame(frame);
    };
    button.click();
    requestAnimationFrame(frame);
  });
}

/** The figures of one size; with `withFloor`, also its floor's frame gaps after each opening. */
async function session(browser, count, withFloor) {
  const served = await startServer({ root: BENCH_DIST, port: 0 });
  const page = await browser.context.newPage();
  let reference = null;
  // A size that fails must still close its page and server, or the run never ends.
  try {
    await prepareShell(page);
    await page.addInitScript(recordLongTasks);
    await page.addInitScript(openNotesView);
    await storeWorkspace(page, served.url, linkedWorkspace(count));
    await page.goto(served.url);
    await page.locator('nav.left-rail').waitFor({ timeout: 120000 });
    await settled(page);
    const result = { firstFrame: [], fitted: [], gaps: [], laterGaps: [], floorGaps: [], nodes: 0 };
    const rail = page.getByRole('navigation', { name: 'Navigation principale' });
    for (let run = 0; run < RUNS; run += 1) {
      // The reference opened after the first run leaves this page in the background, where the
      // browser gives it one frame a second.
      await page.bringToFront();
      const once = await page.evaluate(graphOnce, WATCH_MS);
      result.firstFrame.push(once.firstFrame);
      result.fitted.push(once.fitted);
      result.gaps.push(...once.gaps);
      // The first gap runs from a frame begun before the opening task to the first paint.
      result.laterGaps.push(...once.gaps.slice(1));
      result.nodes = once.nodes;
      if (withFloor && !reference) reference = await openReference(browser.context, served.url, await page.evaluate(snapshotDrawing), LINK_STEPS);
      await rail.getByRole('button', { name: 'Notes', exact: true }).click();
      await page.locator('.graph-page').waitFor({ state: 'detached' });
      await settled(page, 500);
      if (reference) result.floorGaps.push(...(await reference.frames(WATCH_MS)));
    }
    if (result.nodes !== count) throw new Error(`the graph showed ${result.nodes} notes of ${count}`);
    return result;
  } finally {
    await reference?.close().catch(() => {});
    await page.close().catch(() => {});
    await served.close();
  }
}

async function main() {
  const browser = await launchBrowser();
  const loadBefore = os.loadavg()[0];
  const results = new Map();
  try {
    for (const size of SIZES) {
      // A graph that holds the page past the clicks' time limit is a figure too: say so and go on.
      results.set(size, await session(browser, size, size !== SIZES[0]).catch((err) => ({ failed: err.message.split('\n')[0] })));
    }
  } finally {
    await browser.close();
  }
  const ms = (v) => `${v.toFixed(1)} ms`;
  const reference = results.get(SIZES[0]);
  if (reference.failed) throw new Error(`the reference graph failed: ${reference.failed}`);
  console.log(`The note graph ${measuredPage()}, headless Chromium, ${LINKS_PER_NOTE} links per note; reference: ${SIZES[0]} notes.`);
  console.log(`${RUNS} openings per size from the notes view; frame gaps from the first frame with the drawing until ${WATCH_MS / 1000} s after the fit (the layout running);`);
  console.log(`"after the first frame" leaves out each opening's first gap, which holds the opening task (the first frame's own figure).`);
  console.log(`floor: a bare page with the same SVG and stylesheet, every node moved and every path written each frame.`);
  console.log(`${os.cpus().length} CPUs, load ${loadBefore.toFixed(1)} / ${os.loadavg()[0].toFixed(1)}`);
  const widths = [40, 14, 14, 8, 14, 8];
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd(widths[i])).join(' '));
  for (const size of SIZES.slice(1)) {
    const full = results.get(size);
    line([`figure at ${size} notes, ${size * LINKS_PER_NOTE} links`, 'value', 'reference', 'ratio', 'floor', 'ratio']);
    if (full.failed) {
      console.log(`  not usable: ${full.failed}`);
      continue;
    }
    for (const [label, pick, floor] of [
      ['first frame: median', (r) => median(r.firstFrame)],
      ['first fitted frame: median', (r) => median(r.fitted)],
      ['frame time: median', (r) => median(r.gaps), median(full.floorGaps)],
      ['frame time: p99', (r) => percentile(r.gaps, 99), percentile(full.floorGaps, 99)],
      ['frame time: p99 after the first frame', (r) => percentile(r.laterGaps, 99), percentile(full.floorGaps, 99)],
    ]) {
      const cells = [label, ms(pick(full)), ms(pick(reference)), ratio(pick(full), pick(reference))];
      if (floor !== undefined) cells.push(ms(floor), ratio(pick(full), floor));
      line(cells);
    }
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
