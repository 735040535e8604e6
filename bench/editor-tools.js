// Editor tools benchmark in headless Chromium, on the same 5,000-line note as bench/editor.js:
// the block handle's placement on a pointer move (the handler alone, and to the painted frame,
// the block list recomputed after every tenth move as typing would), the slash menu's source on
// the note, and typing "/", "t", "i", "t" at a line's end: each key to its painted frame and to the
// frame that shows the menu's new list (this one includes the completion's own typing delay of
// 100 ms before it asks its sources), and from a trace each key to the commit of its frame.
// Medians and 99th percentiles.
// Run from the repository root: node bench/editor-tools.js
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { startServer } from '../scripts/server/server.js';
import { CHROMIUM, CHROMIUM_FLAGS } from '../tests/e2e/support/browser.js';
import { traceKeyFrames } from './support/main-thread.js';

const LINES = 5000;
const MOVES = 400;
const SOURCE_CALLS = 400;
const SLASH_ROUNDS = 30;
const PAGE_ROOT = fileURLToPath(new URL('./editor-tools-page/', import.meta.url));
const FRAME_MS = 16;

function longNote() {
  const lines = [];
  for (let s = 0; lines.length < LINES; s += 1) {
    lines.push(
      `## Section ${s}`,
      '',
      `Un paragraphe avec du **gras**, un lien [[Note ${s}]] et #projet/${s % 7}.`,
      'Une deuxième ligne du même paragraphe.',
      '',
      `- premier point ${s}`,
      '  - point imbriqué',
      `1. étape une`,
      `2. étape deux`,
      '',
      '| Colonne | Valeur |',
      '|---|---|',
      `| a${s} | ${s} |`,
      '',
      '```js',
      `const x = ${s};`,
      '```',
      '',
    );
    if (s % 4 === 0) lines.push(':::toggle Détails', 'Contenu', ':::', '');
  }
  return lines.slice(0, LINES).join('\n');
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const p99 = (values) => sorted(values)[Math.min(values.length - 1, Math.ceil(0.99 * values.length) - 1)];
// Rows timed to a painted frame include the wait for that frame; the aim is checked on the others.
const row = (label, values, checked = true) =>
  `${label.padEnd(48)} median ${median(values).toFixed(2).padStart(7)} ms   p99 ${p99(values).toFixed(2).padStart(7)} ms` +
  (checked && median(values) > FRAME_MS ? '   over one frame' : '');

async function main() {
  const outDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-bench-tools-'));
  await build({ root: PAGE_ROOT, base: './', configFile: false, logLevel: 'warn', build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 8192 } });
  const served = await startServer({ root: outDir, port: 0 });
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
  try {
    const page = await browser.newPage({ viewport: { width: 1600, height: 900 } });
    await page.goto(served.url);
    await page.waitForFunction(() => window.bench !== undefined);
    const lines = await page.evaluate((text) => window.bench.mount(text), longNote());
    const moves = await page.evaluate((n) => window.bench.handleMoves(n), MOVES);
    const source = await page.evaluate((n) => window.bench.sourceTimes(n), SOURCE_CALLS);
    await page.evaluate(() => window.bench.focus());
    const keyToPaint = [];
    const keyToMenu = [];
    const plainKeys = [];
    // Keys pressed back to back (each waits for the one before it), then one at a time as a
    // typist's keys arrive, each after the frame of the one before.
    const burstKeys = [];
    const press = async (key, paced) => {
      await page.keyboard.press(key);
      if (paced) await page.evaluate(() => window.bench.painted());
    };
    let pacedFrames = [];
    for (const paced of [false, true]) {
      const trace = paced ? await traceKeyFrames(page) : null;
      for (let i = 0; i < SLASH_ROUNDS; i += 1) {
        for (const key of ['a', 'b', 'c', 'Backspace', 'Backspace', 'Backspace']) await press(key, paced);
        if (!paced) await page.evaluate(() => window.bench.painted());
        (paced ? plainKeys : burstKeys).push(...(await page.evaluate(() => window.bench.samples())).keyToPaint);
      }
      if (trace) pacedFrames = await trace.stop();
    }
    const slashTrace = await traceKeyFrames(page);
    for (let i = 0; i < SLASH_ROUNDS; i += 1) {
      await page.keyboard.press('Enter');
      for (const key of ['/', 't', 'i', 't']) {
        await page.keyboard.press(key);
        await page.waitForFunction((k) => {
          const labels = window.bench.menuLabels();
          return k === '/' ? labels.length > 3 : labels.length > 0;
        }, key);
      }
      await page.keyboard.press('Escape');
      for (let d = 0; d < 5; d += 1) await page.keyboard.press('Backspace');
      const taken = await page.evaluate(() => window.bench.samples());
      keyToPaint.push(...taken.keyToPaint.slice(1, 5));
      keyToMenu.push(...taken.keyToMenu);
    }
    const slashFrames = await slashTrace.stop();
    console.log(`Editor tools on a note of ${lines} lines`);
    console.log(row('block handle: pointer move, handler', moves.map((m) => m[0])));
    console.log(row('block handle: pointer move to painted frame', moves.map((m) => m[1]), false));
    console.log(row('slash menu: source with the query "tit"', source));
    console.log(row('six keys back to back, each to painted frame', burstKeys, false));
    console.log(row('a keystroke without menu, to painted frame', plainKeys, false));
    console.log(row('slash menu: "/tit" key to painted frame', keyToPaint, false));
    console.log(row('slash menu: key to the new list shown (+100 ms)', keyToMenu, false));
    // From a trace: each keydown to the end of the next frame's commit on the page's thread.
    console.log(row('a keystroke to its frame committed (trace)', pacedFrames));
    console.log(row('slash menu rounds: key to frame committed (trace)', slashFrames));
  } finally {
    await browser.close();
    await served.close();
    await fs.rm(outDir, { recursive: true, force: true });
  }
}

await main();
