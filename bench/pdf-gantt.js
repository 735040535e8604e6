// PDF export and timeline benchmark of the built page: the time and the peak JS heap of exporting a
// 10-page and a 70-page note (from the palette command to the downloaded file), and the timeline's
// first render and its drag frames over 2,000 dated cards (pointer moves played inside the page,
// each timed to the next painted frame). Prints the figures, each beside a reference: the time of a
// fixed piece of script in the same page just before, so that runs on a loaded machine compare by ratio.
// Run from the repository root: node bench/pdf-gantt.js
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { selectView } from '../tests/e2e/support/frame.js';
import { foreignBoardScript, rawArray, rawMap } from '../tests/e2e/support/kanban.js';
import { importNotes, openWithPalette } from '../tests/e2e/support/notes.js';

const PARAGRAPHS_PER_PAGE = 15;

/** Milliseconds of a fixed loop in the page: the reference the figures are compared with. */
function reference(page) {
  return page.evaluate(() => {
    const started = performance.now();
    let sum = 0;
    for (let i = 0; i < 2e7; i += 1) sum += i % 7;
    return sum > 0 ? performance.now() - started : 0;
  });
}
const CARDS = 2000;

function sampleHeap() {
  window.__heapPeak = 0;
  setInterval(() => {
    window.__heapPeak = Math.max(window.__heapPeak, performance.memory?.usedJSHeapSize ?? 0);
  }, 50);
}

async function exportNote(browser, pageCount) {
  const app = await browser.openApp({ init: [sampleHeap] });
  const { page } = app;
  const text = Array.from({ length: pageCount * PARAGRAPHS_PER_PAGE }, (_, i) => `Paragraphe ${i + 1} : une phrase assez longue pour remplir la ligne, puis une autre.`).join('\n\n');
  await importNotes(page, { 'Banc.md': text });
  await openWithPalette(page, 'Banc');
  await page.keyboard.press('Control+k');
  await page.getByRole('textbox', { name: 'Palette de commandes' }).fill('Exporter la note courante en PDF');
  const ref = await reference(page);
  const started = Date.now();
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 300_000 }), page.keyboard.press('Enter')]);
  const seconds = (Date.now() - started) / 1000;
  await download.path();
  const peak = await page.evaluate(() => window.__heapPeak);
  await app.close();
  return { seconds, peakMb: peak / 1048576, ref };
}

const ganttScript = foreignBoardScript((boards) => {
  const cards = Array.from({ length: CARDS }, (_, i) => {
    const start = new Date(2026, 0, 1 + (i % 300));
    const due = new Date(2026, 0, 4 + (i % 300));
    const ymd = (d) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    return rawMap({ id: `k${i}`, title: `Carte ${i}`, content: '', done: false, labels: [], start: ymd(start), due: ymd(due), noteId: '', createdAt: 1 });
  });
  boards.set('b', rawMap({ id: 'b', name: 'Banc', createdAt: 1, columns: rawArray([rawMap({ id: 'c', title: 'Col', color: 'bleu', cards: rawArray(cards) })]) }));
});

async function timeline(browser) {
  const app = await browser.openApp({ init: [ganttScript] });
  const { page } = app;
  const ref = await reference(page);
  const started = Date.now();
  await selectView(page, 'Diagramme de Gantt');
  await page.waitForFunction((n) => document.querySelectorAll('.gantt-bar').length === n, CARDS);
  const firstRender = Date.now() - started;
  const frames = await page.evaluate(async () => {
    const bar = document.querySelector('.gantt-bar');
    const box = bar.getBoundingClientRect();
    const at = (type, x) => bar.dispatchEvent(new PointerEvent(type, { bubbles: true, clientX: x, clientY: box.top + 5, pointerId: 7, button: 0 }));
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    at('pointerdown', box.left + box.width / 2);
    const times = [];
    for (let i = 1; i <= 40; i += 1) {
      const t0 = performance.now();
      at('pointermove', box.left + box.width / 2 + i * 32);
      await frame();
      times.push(performance.now() - t0);
    }
    at('pointercancel', box.left);
    return times.sort((a, b) => a - b);
  });
  await app.close();
  return { firstRender, medianFrame: frames[Math.floor(frames.length / 2)], worstFrame: frames.at(-1), ref };
}

const browser = await launchBrowser();
try {
  for (const pages of [10, 70]) {
    const { seconds, peakMb, ref } = await exportNote(browser, pages);
    console.log(`export of a ${pages}-page note: ${seconds.toFixed(2)} s, peak JS heap ${peakMb.toFixed(0)} MB (reference ${ref.toFixed(0)} ms)`);
  }
  const t = await timeline(browser);
  console.log(`timeline of ${CARDS} cards: first render ${t.firstRender} ms; drag frame median ${t.medianFrame.toFixed(1)} ms, worst ${t.worstFrame.toFixed(1)} ms (reference ${t.ref.toFixed(0)} ms)`);
} finally {
  await browser.close();
}
