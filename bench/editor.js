// Editor benchmark in headless Chromium. First a note of 5,000 lines of mixed Markdown: times a
// keystroke from the key event to the painted frame (median and 99th percentile over 500
// keystrokes) and a caret move across the note (Ctrl+End, Ctrl+Home), for the live preview and for
// the whole note editor in live mode, each beside a bare CodeMirror editor with only CodeMirror's
// own Markdown language and standard keymap (and the same without the keymap, whose caret the
// browser moves: the earlier reference); the notes' Markdown language alone shows what their
// dialect's parsing adds. Also shows the part of a keystroke spent before the frame: from the key
// event to the editor's update done. Then very long paragraphs (one line of 200,000 characters
// with inline marks; 1.1 MB of lines with a link each, as one paragraph and with blank lines
// between): a keystroke in their middle, in the live preview and the note editor in both view
// modes, beside the bare editor, with and without line wrapping (the note editor wraps lines),
// and CodeMirror without a language with lines wrapped: what drawing the text alone costs.
// The editors take turns over several rounds, so that a busy machine weighs on all alike. Builds a
// small page with Vite into a temporary folder. Prints figures; each is followed by its ratio to
// the bare editor's measured in the same run. For the note, each editor's slowest 1% of the
// keystrokes are listed with those that had a scroll before their frame (a line wrapped onto a
// row below the screen), beside all keystrokes with one. After the note's last round, more
// keystrokes and caret moves are traced: where each editor's main thread spends them (script,
// style, layout, paint), figures that a busy machine sways less than the times.
// Run from the repository root: node bench/editor.js [note | long] [end] (one part only when named;
// "end" types at the end of the note instead of its middle)
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { startServer } from '../scripts/server/server.js';
import { CHROMIUM, CHROMIUM_FLAGS } from '../tests/e2e/support/browser.js';
import { perInteraction, traceMainThread } from './support/main-thread.js';

const PART = process.argv[2];
const AT_END = process.argv.includes('end');
const LINES = 5000;
const KEYSTROKES = 500;
// Half of the moves go to the end, half to the start: enough of each for a median of its own.
const CARET_MOVES = 100;
const ROUNDS = 5;
const WARM_UP_KEYS = 10;
// Keystrokes and caret moves traced after the last round's, for where the main thread spends them.
const TRACED_KEYS = 50;
const TRACED_MOVES = 6;
const TYPED = 'lorem ipsum dolor sit amet ';
const PAGE_ROOT = fileURLToPath(new URL('./editor-page/', import.meta.url));
const MODES = [
  { mode: 'bare', label: 'bare CodeMirror + Markdown' },
  { mode: 'bare-native', label: '  the same, no keymap' },
  { mode: 'markdown', label: "notes' Markdown alone" },
  { mode: 'live', label: 'Markdown + live preview', preview: true },
  { mode: 'note-editor', label: 'NoteEditor, live mode', preview: true },
];
const LONG_KEYSTROKES = 45;
const LONG_ROUNDS = 3;
const LONG_MODES = [
  { mode: 'bare', label: 'bare CodeMirror + Markdown' },
  { mode: 'bare-wrap', label: '  the same, lines wrapped' },
  { mode: 'plain-wrap', label: '  no language, lines wrapped' },
  { mode: 'live', label: 'Markdown + live preview' },
  { mode: 'note-editor', label: 'NoteEditor, live mode' },
  { mode: 'note-editor-source', label: 'NoteEditor, source mode' },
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

/** One line of about `size` characters of sentences with bold, italics, code, wikilinks, tags and links. */
function longLine(size) {
  const sentences = [];
  let length = 0;
  for (let i = 0; length < size; i += 1) {
    const sentence = `Un paragraphe avec du **gras**, de l'*italique*, du \`code\`, un lien [[Note ${i}]] et [[Note ${i + 1}|un alias]], #projet/${i % 7} et [un site](https://exemple.fr/${i}).`;
    sentences.push(sentence);
    length += sentence.length + 1;
  }
  return sentences.join(' ');
}

/** About `size` characters of lines holding a link each, one paragraph or (`blank`) one per line. */
function linkLines(size, blank) {
  const lines = [];
  let length = 0;
  for (let i = 0; length < size; i += 1) {
    const line = `Ligne ${i} avec un [lien ${i}](https://exemple.fr/page/${i}) et du texte.`;
    lines.push(line);
    length += line.length + (blank ? 2 : 1);
  }
  return lines.join(blank ? '\n\n' : '\n');
}

// The aims: a keystroke's median in a long paragraph, and a keystroke's median, p99 and p99 over the bare editor's in the note.
const LONG_AIM = 50;
const NOTE_AIM = { median: 16, p99: 33, p99Ratio: 1.3, moveRatio: 1.3 };

const LONG_TEXTS = [
  { label: 'one line of 200,000 characters with inline marks', text: () => longLine(200_000), aim: LONG_AIM },
  { label: '1.1 MB paragraph, a link on every line', text: () => linkLines(1_100_000, false), aim: LONG_AIM },
  { label: '1.1 MB of lines with a link, blank lines between', text: () => linkLines(1_100_000, true) },
];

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

/** The end of the line or the space in the middle of a text: where the keystrokes go. */
function middleOf(text) {
  const half = text.length >> 1;
  const newline = text.indexOf('\n', half);
  return newline >= 0 ? newline : text.indexOf(' ', half);
}

const press = (page, i) => {
  const ch = TYPED[i % TYPED.length];
  return page.keyboard.press(ch === ' ' ? 'Space' : ch);
};
const move = (page, i) => page.keyboard.press(i % 2 === 0 ? 'Control+End' : 'Control+Home');

/** The main thread's time in `count` interactions made by `act(page, i)`, each awaited until painted. */
async function traced(page, count, act) {
  const trace = await traceMainThread(page);
  for (let i = 0; i < count; i += 1) {
    await act(page, i);
    await page.evaluate(() => window.bench.lastSample());
  }
  return trace.stop();
}

/**
 * One round of one editor: a fresh page, `keys` keystrokes at `caret` (a document position, "end",
 * or by default the end of the line after the middle one), then `moves` caret moves; with `trace`,
 * then traced keystrokes and caret moves, whose totals go to the result.
 */
async function round(context, url, mode, text, keys, moves, result, caret = null, trace = false) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.bench !== undefined);
  const mounted = await page.evaluate(([m, t]) => window.bench.mount(m, t), [mode, text]);
  result.lines = mounted.lines;
  result.hasLivePreview = await page.evaluate(() => window.bench.hasLivePreview());
  if (caret === null) await page.evaluate((n) => window.bench.caretAtLineEnd(n), Math.floor(mounted.lines / 2) + 2);
  else if (caret === 'end') await page.evaluate(() => window.bench.caretAt(window.bench.length()));
  else await page.evaluate((pos) => window.bench.caretAt(pos), caret);
  for (let i = 0; i < WARM_UP_KEYS + keys; i += 1) {
    await press(page, i);
    const [painted, work, scrolled] = await page.evaluate(() => window.bench.lastSample());
    if (i >= WARM_UP_KEYS) {
      result.keystrokes.push(painted);
      result.work.push(work);
      result.scrolled.push(scrolled);
    }
  }
  if (moves === 0) {
    await page.close();
    return;
  }
  await page.keyboard.press('Control+Home');
  await page.evaluate(() => window.bench.lastSample());
  for (let i = 0; i < moves; i += 1) {
    await move(page, i);
    const [painted] = await page.evaluate(() => window.bench.lastSample());
    result.moves.push(painted);
    // Ctrl+End lands on the last line, Ctrl+Home on the first (past any markup the live preview hides).
    const line = await page.evaluate(() => window.bench.caretLine());
    result.caretMoved = result.caretMoved !== false && line === (i % 2 === 0 ? mounted.lines : 1);
  }
  if (trace) {
    result.keyStages = await traced(page, TRACED_KEYS, press);
    result.moveStages = await traced(page, TRACED_MOVES, move);
  }
  await page.close();
}

/** The keystrokes from the 99th percentile up, slowest first: { ms, scrolled }. */
function slowestKeys(r) {
  const p99 = percentile(r.keystrokes, 99);
  return r.keystrokes
    .map((ms, i) => ({ ms, scrolled: r.scrolled[i] }))
    .filter((key) => key.ms >= p99)
    .sort((a, b) => b.ms - a.ms);
}

function report(results, text, load) {
  const figures = (r) => ({
    median: median(r.keystrokes),
    p99: percentile(r.keystrokes, 99),
    work: median(r.work),
    move: median(r.moves),
    toEnd: median(r.moves.filter((_, i) => i % 2 === 0)),
    toStart: median(r.moves.filter((_, i) => i % 2 === 1)),
  });
  const base = figures(results.bare);
  const ms = (v) => `${v.toFixed(1)} ms`;
  const cell = (mode, value, baseValue) => (mode === 'bare' ? ms(value) : `${ms(value)} (${(value / baseValue).toFixed(2)}x)`);
  console.log(`Editor, headless Chromium, ${LINES} lines of mixed Markdown (${text.length} characters), typing at its ${AT_END ? 'end' : 'middle'}`);
  console.log(`${os.cpus().length} CPUs, load average ${load.map((l) => l.toFixed(1)).join(' / ')} before and after`);
  console.log(`keystroke: key event -> painted frame, ${KEYSTROKES} keystrokes; caret move across the note: ${CARET_MOVES} Ctrl+End/Ctrl+Home; ${ROUNDS} rounds`);
  const header = ['editor', 'keystroke median', 'keystroke p99', 'key -> update done', 'caret move median'];
  const widths = [28, 22, 22, 22, 22];
  const row = (cells) => cells.map((c, i) => c.padEnd(widths[i])).join(' ');
  console.log(row(header));
  for (const { mode, label, preview } of MODES) {
    const r = results[mode];
    const f = figures(r);
    const note =
      (preview && !r.hasLivePreview ? '  (no live preview was drawn)' : '') + (r.caretMoved === false ? '  (the caret did not reach both ends of the note)' : '');
    console.log(
      row([label, cell(mode, f.median, base.median), cell(mode, f.p99, base.p99), cell(mode, f.work, base.work), cell(mode, f.move, base.move)]) + note,
    );
  }
  console.log('caret move median by direction: Ctrl+End, Ctrl+Home');
  for (const { mode, label } of MODES) {
    const f = figures(results[mode]);
    console.log(`${label.padEnd(widths[0])} ${cell(mode, f.toEnd, base.toEnd).padEnd(widths[1])} ${cell(mode, f.toStart, base.toStart)}`);
  }
  console.log(
    'the slowest 1% of the keystrokes (from the p99 up), those among them with a scroll before their frame (a line wrapped onto a row below the screen), and all keystrokes with one:',
  );
  for (const { mode, label } of MODES) {
    const r = results[mode];
    const slowest = slowestKeys(r);
    const times = (keys) => keys.map((ms) => ms.toFixed(1)).join(', ') || 'none';
    const scrolledAmong = slowest.filter((key) => key.scrolled).map((key) => key.ms);
    const scrolled = r.keystrokes.filter((_, i) => r.scrolled[i]);
    const all = scrolled.length ? `${scrolled.length}, median ${ms(median(scrolled))}` : '0';
    console.log(
      `${label.padEnd(widths[0])} ${slowest.length} keys: ${times(slowest.map((key) => key.ms))} ms; scrolled: ${scrolledAmong.length} (${times(scrolledAmong)}); all scrolled: ${all}`,
    );
  }
  console.log(`main thread per keystroke (${TRACED_KEYS} traced) and per caret move (${TRACED_MOVES}), in ms: script, then style to layerize as CPU time`);
  for (const { mode, label } of MODES) {
    const r = results[mode];
    console.log(`${label.padEnd(widths[0])} key: ${perInteraction(r.keyStages, TRACED_KEYS)}`);
    console.log(`${''.padEnd(widths[0])} move: ${perInteraction(r.moveStages, TRACED_MOVES)}`);
  }
  const f = figures(results['note-editor']);
  const met = f.median < NOTE_AIM.median && f.p99 < NOTE_AIM.p99 && f.p99 <= NOTE_AIM.p99Ratio * base.p99;
  console.log(
    `aim for the note editor: median < ${NOTE_AIM.median} ms, p99 < ${NOTE_AIM.p99} ms and at most ${NOTE_AIM.p99Ratio}x the bare editor's p99: ${met ? 'met' : 'missed'}`,
  );
  console.log(
    `aim for its caret move: at most ${NOTE_AIM.moveRatio}x the bare editor's: ${f.move <= NOTE_AIM.moveRatio * base.move ? 'met' : 'missed'}`,
  );
}

function reportLong({ label, aim }, text, results) {
  const ms = (v) => `${v.toFixed(1)} ms`;
  const base = { median: median(results.bare.keystrokes), p99: percentile(results.bare.keystrokes, 99), work: median(results.bare.work) };
  const cell = (mode, value, baseValue) => (mode === 'bare' ? ms(value) : `${ms(value)} (${(value / baseValue).toFixed(2)}x)`);
  console.log(`\n${label} (${text.length} characters, ${text.split('\n').length} lines); ${LONG_KEYSTROKES} keystrokes in its middle, ${LONG_ROUNDS} rounds`);
  const widths = [28, 22, 22, 22];
  const row = (cells) => cells.map((c, i) => c.padEnd(widths[i])).join(' ');
  console.log(row(['editor', 'keystroke median', 'keystroke p99', 'key -> update done']));
  for (const { mode, label: name } of LONG_MODES) {
    const r = results[mode];
    console.log(row([name, cell(mode, median(r.keystrokes), base.median), cell(mode, percentile(r.keystrokes, 99), base.p99), cell(mode, median(r.work), base.work)]));
  }
  if (aim === undefined) return;
  const verdict = (mode) => (median(results[mode].keystrokes) < aim ? 'met' : 'missed');
  console.log(`aim: keystroke median < ${aim} ms: NoteEditor live mode ${verdict('note-editor')}, source mode ${verdict('note-editor-source')}`);
}

/** The keystrokes of every editor in each long text, taking turns. */
async function longParagraphs(context, url) {
  for (const long of LONG_TEXTS) {
    const text = long.text();
    const results = Object.fromEntries(LONG_MODES.map(({ mode }) => [mode, { keystrokes: [], work: [], moves: [], scrolled: [] }]));
    for (let r = 0; r < LONG_ROUNDS; r += 1) {
      for (const { mode } of LONG_MODES) {
        await round(context, url, mode, text, LONG_KEYSTROKES / LONG_ROUNDS, 0, results[mode], middleOf(text));
      }
    }
    reportLong(long, text, results);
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
  const results = Object.fromEntries(MODES.map(({ mode }) => [mode, { keystrokes: [], work: [], moves: [], scrolled: [] }]));
  const loadBefore = os.loadavg()[0];
  try {
    if (PART !== 'long') {
      for (let r = 0; r < ROUNDS; r += 1) {
        for (const { mode } of MODES) {
          await round(context, url, mode, text, KEYSTROKES / ROUNDS, CARET_MOVES / ROUNDS, results[mode], AT_END ? 'end' : null, r === ROUNDS - 1);
        }
      }
      report(results, text, [loadBefore, os.loadavg()[0]]);
    }
    if (PART !== 'note') await longParagraphs(context, url);
    console.log(`\nload average ${os.loadavg()[0].toFixed(1)} at the end`);
  } finally {
    await context.close();
    await served.close();
    await fs.rm(userDataDir, { recursive: true, force: true });
    await fs.rm(dir, { recursive: true, force: true });
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
