// Opened-file preview benchmark: the time to show the preview of a 2 MiB Markdown file of one word
// beside the same size in ordinary words (the reference, measured in the same run): until its
// first part is shown, until all of it is in, and the page's longest gap between two timer ticks
// meanwhile (the longest the window did not answer). In headless Chromium (the test bridge plays
// the program) and, with DESKTOP=1, in the real desktop program under Xvfb (the file handed over
// by a second launch). Run from the repository root: node bench/opened-file.js [MiB]
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { missingTools, openProgram, startDesktop, stopDesktop } from '../tests/e2e/support/desktop-session.js';

const SIZE = Math.round((Number(process.argv[2]) || 2) * 1024 * 1024);
// ASCII, so that characters and bytes agree: the program takes files of at most 16 MiB.
const WORDS = ['projet', 'de', 'la', 'reunion', 'semaine', 'prochaine', 'avec', 'une', 'liste', 'des', 'taches', 'faire'];

/** Ordinary paragraphs of words, `size` characters. */
function words(size) {
  const parts = [];
  let length = 0;
  for (let i = 0; length < size; i += 1) {
    const piece = i % 150 === 149 ? '\n\n' : `${WORDS[(i * 7) % WORDS.length]} `;
    parts.push(piece);
    length += piece.length;
  }
  return parts.join('').slice(0, size);
}

const TEXTS = { 'one word': () => 'W'.repeat(SIZE), 'ordinary words': () => words(SIZE) };

// Installed in the page: the longest gap between two ticks of a 10 ms timer since the last reset.
const GAP_MONITOR = `window.__gap = { last: performance.now(), longest: 0 };
  setInterval(() => { const now = performance.now(); window.__gap.longest = Math.max(window.__gap.longest, now - window.__gap.last); window.__gap.last = now; }, 10);`;
const RESET_GAP = 'window.__gap.longest = 0; window.__gap.last = performance.now(); return performance.now();';
const CLOSE = `document.querySelector('.opened-file-viewer button[aria-label="Fermer l\\'aperçu"]').click(); return 1;`;
const STATE = `const body = document.querySelector('.opened-file-viewer .opened-file-body');
  return { now: performance.now(), shown: Boolean(body && body.firstChild), done: Boolean(body && body.firstChild && !body.hasAttribute('aria-busy')), gap: window.__gap.longest };`;

/** Polls `state` until the preview is all in; the page's times since `started`. */
async function follow(state, started) {
  let shownAt = null;
  for (;;) {
    const now = await state();
    if (now.shown && shownAt === null) shownAt = now.now - started;
    if (now.done) return { shown: shownAt, done: now.now - started, gap: now.gap };
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function inChromium() {
  const browser = await launchBrowser();
  try {
    const figures = {};
    for (const [kind, text] of Object.entries(TEXTS)) {
      const app = await browser.openApp({ desktop: true, init: [GAP_MONITOR] });
      const { page, bridge } = app;
      while (!((bridge.listenedEvents()['opened-file'] ?? 0) > 0)) await new Promise((resolve) => setTimeout(resolve, 20));
      const content = text();
      const started = await page.evaluate(new Function(RESET_GAP));
      await bridge.emit('opened-file', { name: 'banc.md', path: '/tmp/banc.md', content });
      figures[kind] = await follow(() => page.evaluate(new Function(STATE)), started);
      await app.close();
    }
    return figures;
  } finally {
    await browser.close();
  }
}

async function inDesktop() {
  const run = await startDesktop({ open: false });
  try {
    run.app = await openProgram(run.driver);
    await run.app.execute(GAP_MONITOR);
    const show = async (name, text) => {
      const file = join(run.home.home, name);
      writeFileSync(file, text);
      const started = await run.app.execute(RESET_GAP);
      const launched = await run.driver.launch([file], { HOME: run.home.home, XDG_RUNTIME_DIR: run.home.runtime });
      if (launched.code !== 0) throw new Error(launched.stderr);
      const shown = await follow(() => run.app.execute(STATE), started);
      await run.app.execute(CLOSE);
      return shown;
    };
    // A small file first, until the page listens for files: one handed over before is not shown.
    const small = join(run.home.home, 'petit.md');
    writeFileSync(small, '# Petit\n');
    const PREVIEW_SHOWN = "return Boolean(document.querySelector('.opened-file-viewer'));";
    while (!(await run.app.execute(PREVIEW_SHOWN))) {
      await run.driver.launch([small], { HOME: run.home.home, XDG_RUNTIME_DIR: run.home.runtime });
      await run.app.waitFor(() => run.app.execute(PREVIEW_SHOWN), 'the small file', 2000).catch(() => {});
    }
    await run.app.execute(CLOSE);
    const figures = {};
    for (const [kind, text] of Object.entries(TEXTS)) figures[kind] = await show(`${kind.replace(' ', '-')}.md`, text());
    return figures;
  } finally {
    await stopDesktop(run);
  }
}

function print(where, figures) {
  const reference = figures['ordinary words'];
  for (const [kind, { shown, done, gap }] of Object.entries(figures)) {
    const ratio = kind === 'ordinary words' ? '' : ` (${(done / reference.done).toFixed(2)}x the ordinary words)`;
    console.log(`${where}, ${kind}: first part shown after ${(shown / 1000).toFixed(2)} s, all in after ${(done / 1000).toFixed(2)} s${ratio}; longest unanswered ${(gap / 1000).toFixed(2)} s`);
  }
}

console.log(`${(SIZE / 1048576).toFixed(2)} MiB files`);
print('Chromium', await inChromium());
if (process.env.DESKTOP) {
  const missing = missingTools();
  if (missing) console.log(`desktop program skipped: ${missing}`);
  else print('desktop program', await inDesktop());
}
