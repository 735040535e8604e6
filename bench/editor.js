// Editor benchmark: a note of 5,000 lines of mixed Markdown in headless Chromium. Times a keystroke
// from the key event to the painted frame (median and 99th percentile over 500 keystrokes) and a
// caret move across the note (Ctrl+End, Ctrl+Home), for the live preview and for the whole note
// editor in live mode, each beside a bare CodeMirror editor with only the Markdown language.
// Also shows the part of a keystroke spent before the frame: from the key event to the editor's
// update done. The editors take turns over several rounds, so that a busy machine weighs on all
// alike. Builds a small page with Vite into a temporary folder. Prints figures.
// Run from the repository root: node bench/editor.js
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { startServer } from '../scripts/server/server.js';
import { CHROMIUM, CHROMIUM_FLAGS } from '../tests/e2e/support/browser.js';

const LINES = 5000;
const KEYSTROKES = 500;
const CARET_MOVES = 20;
const ROUNDS = 5;
const WARM_UP_KEYS = 10;
const TYPED = 'lorem ipsum dolor sit amet ';
const PAGE_ROOT = fileURLToPath(new URL('./editor-page/', import.meta.url));
const MODES = [
  { mode: 'bare', label: 'bare CodeMirror + Markdown' },
  { mode: 'live', label: 'Markdown + live preview' },
  { mode: 'note-editor', label: 'NoteEditor, live mode' },
];

/** 5,000 lines of headings, paragraphs with marks and links, lists, tasks, tables, fences, quotes, toggles. */
function mixedMarkdown() {
  const lines = [];
  for (let s = 0; lines.length < LINES; s += 1) {
    lines.push(
      `## Section ${s} : **suivi** du projet`,
      '',
      `Un paragraphe avec du **gras**, de l'*italique*, du \`code\`, un lien [[Note ${s}]] et [[Note ${s + 1}|un alias]], #projet/${s % 7} et [un site](https://exemple.fr/${s}).`,
      '',
      `- premier point ${s}`,
      `- second point avec [[Réunion ${s % 11}]]`,
      `  - point imbriqué`,
      `- [ ] tâche à faire ${s}`,
      `- [x] tâche faite ${s}`,
      '',
      `1. étape une`,
      `2. étape deux`,
      '',
      '| Colonne | Valeur | Note |',
      '|---|---:|---|',
      `| a${s} | ${s * 3} | [[Lien ${s}]] |`,
      `| b${s} | ${s * 5} | *texte* |`,
      '',
      '```js',
      `function section${s}(x) {`,
      `  return x * ${s};`,
      '}',
      '```',
      '',
      `> Citation ${s} avec un ~~mot barré~~`,
      '> sur deux lignes',
      '',
    );
    if (s % 4 === 0) lines.push(`:::toggle Détails ${s}`, `Contenu replié ${s}`, ':::', '');
    if (s % 5 === 0) lines.push('---', '');
  }
  return lines.slice(0, LINES).join('\n');
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => sorted(values)[Math.floor(values.length / 2)];
const percentile = (values, p) => sorted(values)[Math.min(values.length - 1, Math.ceil((p / 100) * values.length) - 1)];

async function buildPage() {
  const outDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-editor-bench-'));
  await build({
    root: PAGE_ROOT,
    base: './',
    configFile: false,
    logLevel: 'warn',
    build: { outDir, emptyOutDir: true, chunkSizeWarningLimit: 8192 },
  });
  return outDir;
}

/** One round of one editor: a fresh page, `keys` keystrokes in the middle of the note, then caret moves. */
async function round(context, url, mode, text, keys, moves, result) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.bench !== undefined);
  const mounted = await page.evaluate(([m, t]) => window.bench.mount(m, t), [mode, text]);
  result.lines = mounted.lines;
  result.hasLivePreview = await page.evaluate(() => window.bench.hasLivePreview());
  await page.evaluate((n) => window.bench.caretAtLineEnd(n), Math.floor(mounted.lines / 2) + 2);
  for (let i = 0; i < WARM_UP_KEYS + keys; i += 1) {
    const ch = TYPED[i % TYPED.length];
    await page.keyboard.press(ch === ' ' ? 'Space' : ch);
    const [painted, work] = await page.evaluate(() => window.bench.lastSample());
    if (i >= WARM_UP_KEYS) {
      result.keystrokes.push(painted);
      result.work.push(work);
    }
  }
  await page.keyboard.press('Control+Home');
  await page.evaluate(() => window.bench.lastSample());
  for (let i = 0; i < moves; i += 1) {
    await page.keyboard.press(i % 2 === 0 ? 'Control+End' : 'Control+Home');
    const [painted] = await page.evaluate(() => window.bench.lastSample());
    result.moves.push(painted);
  }
  result.caretMoved = result.caretMoved !== false && (await page.evaluate(() => window.bench.caret())) === 0;
  await page.close();
}

function report(results, text, load) {
  const figures = (r) => ({
    median: median(r.keystrokes),
    p99: percentile(r.keystrokes, 99),
    work: median(r.work),
    move: median(r.moves),
  });
  const base = figures(results.bare);
  const ms = (v) => `${v.toFixed(1)} ms`;
  const cell = (mode, value, baseValue) => (mode === 'bare' ? ms(value) : `${ms(value)} (${(value / baseValue).toFixed(2)}x)`);
  console.log(`Editor, headless Chromium, ${LINES} lines of mixed Markdown (${text.length} characters)`);
  console.log(`${os.cpus().length} CPUs, load average ${load.map((l) => l.toFixed(1)).join(' / ')} before and after`);
  console.log(`keystroke: key event -> painted frame, ${KEYSTROKES} keystrokes; caret move across the note: ${CARET_MOVES} Ctrl+End/Ctrl+Home; ${ROUNDS} rounds`);
  const header = ['editor', 'keystroke median', 'keystroke p99', 'key -> update done', 'caret move median'];
  const widths = [28, 22, 22, 22, 22];
  const row = (cells) => cells.map((c, i) => c.padEnd(widths[i])).join(' ');
  console.log(row(header));
  for (const { mode, label } of MODES) {
    const r = results[mode];
    const f = figures(r);
    const note = mode !== 'bare' && !r.hasLivePreview ? '  (no live preview was drawn)' : '';
    console.log(
      row([label, cell(mode, f.median, base.median), cell(mode, f.p99, base.p99), cell(mode, f.work, base.work), cell(mode, f.move, base.move)]) + note,
    );
  }
}

async function main() {
  const text = mixedMarkdown();
  const dir = await buildPage();
  const served = await startServer({ root: dir, port: 0 });
  const { url } = served;
  const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-editor-bench-profile-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: 1280, height: 800 },
  });
  const results = Object.fromEntries(MODES.map(({ mode }) => [mode, { keystrokes: [], work: [], moves: [] }]));
  const loadBefore = os.loadavg()[0];
  try {
    for (let r = 0; r < ROUNDS; r += 1) {
      for (const { mode } of MODES) {
        await round(context, url, mode, text, KEYSTROKES / ROUNDS, CARET_MOVES / ROUNDS, results[mode]);
      }
    }
  } finally {
    await context.close();
    await served.close();
    await fs.rm(userDataDir, { recursive: true, force: true });
    await fs.rm(dir, { recursive: true, force: true });
  }
  report(results, text, [loadBefore, os.loadavg()[0]]);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
