// Editor benchmark: a note of 5,000 lines of mixed Markdown in headless Chromium. Times a keystroke
// from the key event to the painted frame (median and 99th percentile over 500 keystrokes) and a
// caret move across the note (Ctrl+End, Ctrl+Home), for the live preview and for the whole note
// editor in live mode, each beside a bare CodeMirror editor with only the Markdown language.
// Builds a small page with Vite into a temporary folder. Prints figures.
// Run from the repository root: node bench/editor.js
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { serveStatic } from '../scripts/serve.js';
import { CHROMIUM, CHROMIUM_FLAGS } from '../tests/e2e/support/browser.js';

const LINES = 5000;
const KEYSTROKES = 500;
const CARET_MOVES = 20;
const WARM_UP_KEYS = 30;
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

async function measure(context, url, mode, text) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.bench !== undefined);
  const mounted = await page.evaluate(([m, t]) => window.bench.mount(m, t), [mode, text]);
  const hasLivePreview = await page.evaluate(() => window.bench.hasLivePreview());
  await page.evaluate((n) => window.bench.caretAtLineEnd(n), Math.floor(mounted.lines / 2) + 2);

  const keystrokes = [];
  for (let i = 0; i < WARM_UP_KEYS + KEYSTROKES; i += 1) {
    const ch = TYPED[i % TYPED.length];
    await page.keyboard.press(ch === ' ' ? 'Space' : ch);
    const sample = await page.evaluate(() => window.bench.lastSample());
    if (i >= WARM_UP_KEYS) keystrokes.push(sample);
  }

  await page.keyboard.press('Control+Home');
  await page.evaluate(() => window.bench.lastSample());
  const moves = [];
  for (let i = 0; i < CARET_MOVES; i += 1) {
    await page.keyboard.press(i % 2 === 0 ? 'Control+End' : 'Control+Home');
    moves.push(await page.evaluate(() => window.bench.lastSample()));
  }
  const atEnd = await page.evaluate(() => window.bench.caret() === 0);
  await page.close();
  return { keystrokes, moves, hasLivePreview, blocks: mounted.blocks, caretMoved: atEnd };
}

async function main() {
  const text = mixedMarkdown();
  const dir = await buildPage();
  const { server, url } = await serveStatic(dir);
  const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-editor-bench-profile-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: 1280, height: 800 },
  });
  const results = {};
  try {
    for (const { mode } of MODES) results[mode] = await measure(context, url, mode, text);
  } finally {
    await context.close();
    server.closeAllConnections?.();
    server.close();
    await fs.rm(userDataDir, { recursive: true, force: true });
    await fs.rm(dir, { recursive: true, force: true });
  }

  const bare = results.bare;
  const figures = (r) => ({ median: median(r.keystrokes), p99: percentile(r.keystrokes, 99), move: median(r.moves) });
  const base = figures(bare);
  const ms = (v) => `${v.toFixed(1)} ms`.padStart(9);
  const ratio = (v, b) => `${(v / b).toFixed(2)}x`.padStart(6);
  console.log(`Editor, headless Chromium, ${LINES} lines of mixed Markdown (${text.length} characters), ${os.cpus().length} CPUs`);
  console.log(`keystroke -> painted frame over ${KEYSTROKES} keystrokes; caret move across the note: median of ${CARET_MOVES} Ctrl+End/Ctrl+Home`);
  console.log('editor                          keystroke median       keystroke p99          caret move');
  for (const { mode, label } of MODES) {
    const r = results[mode];
    const f = figures(r);
    const cells =
      mode === 'bare'
        ? [ms(f.median) + '       ', ms(f.p99) + '       ', ms(f.move)]
        : [`${ms(f.median)} ${ratio(f.median, base.median)}`, `${ms(f.p99)} ${ratio(f.p99, base.p99)}`, `${ms(f.move)} ${ratio(f.move, base.move)}`];
    const note = mode !== 'bare' && !r.hasLivePreview ? '  (no live preview rendered)' : '';
    console.log(`${label.padEnd(31)} ${cells[0].padEnd(22)} ${cells[1].padEnd(22)} ${cells[2]}${note}`);
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
