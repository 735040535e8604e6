// The Markdown mirror against folders that another program may leave in the Markdown folder, each
// case beside a small reference measured in the same run, against a real temporary directory
// through the Node adapter of the program's file-system commands:
// - a chain of directories dd/dd/… 100 and 1,000 levels deep beside a top-level note: the first
//   pass and the time until the note is in, beside a plain walk that lists the same chain level
//   by level;
// - a Markdown file of 150 MB beside one of 1.5 MB: the pass that imports it and the longest task
//   of the main thread meanwhile (the longest wait of a 5 ms timer), in Node and, where the desktop
//   program can run, in the program's window (from the file's appearance to its record saved).
// Each case runs in a process of its own (fresh workspace modules). Prints figures.
// Run from the repository root: node bench/mirror-hostile.js
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { mkdir, mkdtemp, readdir, rm, writeFile } from 'node:fs/promises';
import { cpus, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { missingTools, startDesktop, stopDesktop } from '../tests/e2e/support/desktop-session.js';
import { longestTask } from './support/longest-task.js';
import { installNodeFsBridge } from './support/node-fs-bridge.js';

const SELF = fileURLToPath(import.meta.url);
const SCOPE = 'OrvanneNotes';
const RUNS = 3;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** In a process of its own: one case over a fresh folder; prints its figures as JSON. */
async function runCase(kind, size) {
  const documents = await mkdtemp(join(tmpdir(), 'orvanne-mirror-hostile-'));
  try {
    installNodeFsBridge(documents);
    await import('fake-indexeddb/auto');
    const scope = join(documents, SCOPE);
    await mkdir(scope, { recursive: true });
    await writeFile(join(scope, 'Haut.md'), '# En haut\n');
    const figures = kind === 'deep' ? await deepChain(scope, size) : await largeFile(scope, size);
    console.log(JSON.stringify(figures));
  } finally {
    await rm(documents, { recursive: true, force: true });
  }
}

async function loadMirror() {
  const store = await import('../packages/app/workspace/notes/store.js');
  const { startPersistence, whenSynced } = await import('../packages/app/workspace/persistence/persistence.js');
  startPersistence();
  const { syncMirror } = await import('../packages/app/workspace/mirror/mirror.js');
  await whenSynced;
  return { store, syncMirror };
}

async function deepChain(scope, depth) {
  let dir = scope;
  for (let i = 0; i < depth; i++) {
    dir = join(dir, 'dd');
    await mkdir(dir);
  }
  // The plain walk: each level listed once, one after the other, as the chain allows.
  const walk = async () => {
    const start = performance.now();
    for (let at = scope; ; ) {
      const below = (await readdir(at, { withFileTypes: true })).find((e) => e.isDirectory());
      if (!below) break;
      at = join(at, below.name);
    }
    return performance.now() - start;
  };
  const walks = [await walk(), await walk(), await walk()];
  const { store, syncMirror } = await loadMirror();
  const hasTop = () => store.listNotes().some((n) => n.title === 'Haut');
  const start = performance.now();
  let top = null;
  const watch = setInterval(() => {
    if (top === null && hasTop()) top = performance.now() - start;
  }, 1);
  await syncMirror();
  const pass = performance.now() - start;
  clearInterval(watch);
  return { pass, top: top ?? pass, walk: median(walks), imported: hasTop(), folders: store.listFolders().length };
}

const LINE = 'Une ligne de texte ordinaire avec quelques mots, pour remplir le fichier. é ✓\r\n';
const largeText = (megabytes) => LINE.repeat(Math.ceil((megabytes * 1e6) / Buffer.byteLength(LINE)));

async function largeFile(scope, megabytes) {
  await writeFile(join(scope, 'Gros.md'), largeText(megabytes));
  const { store, syncMirror } = await loadMirror();
  const { took, longest } = await longestTask(syncMirror);
  const imported = store.listNotes().some((n) => n.title === 'Gros');
  return { pass: took, longest, imported };
}

// In the program's window: a 5 ms timer notes its longest wait, the file is put in the folder, a
// pass is asked for as the window's focus does; answers when the file's record is saved.
const PROBE_PAGE = `const probe = (window.__longest = { last: performance.now(), max: 0 });
  const tick = () => { const now = performance.now(); probe.max = Math.max(probe.max, now - probe.last); probe.last = now; setTimeout(tick, 5); };
  setTimeout(tick, 5);`;

async function programLargeFile(megabytes) {
  const run = await startDesktop({ frame: true });
  try {
    const { app, home } = run;
    const saved = (key) => app.execute(`return (localStorage.getItem(${JSON.stringify(key)}) || '').length > 0`);
    await app.waitFor(() => saved('orvanne.mirror.syncedDirs'), 'the first pass', 60_000);
    const folder = join(home.documents, SCOPE);
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, 'Gros.md'), largeText(megabytes));
    await app.execute(PROBE_PAGE);
    const start = Date.now();
    await app.execute("window.__longest.last = performance.now(); window.__longest.max = 0; window.dispatchEvent(new Event('focus'))");
    await app.waitFor(async () => (await app.execute('return (localStorage.getItem("orvanne.mirror.synced") || "").includes("gros.md")')) === true, 'the import', 600_000);
    const took = Date.now() - start;
    return { pass: took, longest: await app.execute('return window.__longest.max') };
  } finally {
    await stopDesktop(run);
  }
}

const ms = (v) => `${v.toFixed(0).padStart(7)} ms`;

function figuresOf(kind, size) {
  const runs = [];
  for (let r = 0; r < RUNS; r++) {
    runs.push(JSON.parse(execFileSync(process.execPath, [SELF, '--case', kind, String(size)], { encoding: 'utf8' }).trim().split('\n').at(-1)));
  }
  return runs;
}

if (process.argv[2] === '--case') {
  await runCase(process.argv[3], Number(process.argv[4]));
} else {
  console.log(`Markdown mirror against hostile folders, Node ${process.version}, ${cpus()[0]?.model ?? 'unknown CPU'}, median of ${RUNS} runs`);
  console.log('');
  console.log(`chain of directories       ${'first pass'.padStart(10)}  ${'top note'.padStart(10)}  ${'walk'.padStart(10)}   ratio   folders`);
  const rows = [];
  for (const depth of [100, 1_000]) {
    const runs = figuresOf('deep', depth);
    const pass = median(runs.map((r) => r.pass));
    const top = median(runs.map((r) => r.top));
    const walk = median(runs.map((r) => r.walk));
    rows.push({ depth, pass });
    console.log(`${`${depth} levels`.padEnd(24)}${ms(pass)}  ${ms(top)}  ${ms(walk)}  ${(pass / walk).toFixed(1).padStart(6)} x   ${runs[0].folders}`);
    if (!runs.every((r) => r.imported)) process.exitCode = 1;
  }
  console.log(`1,000 levels against 100: ${(rows[1].pass / rows[0].pass).toFixed(1)} x the time for 10 x the levels`);
  console.log('(top note: when the top-level note beside the chain is in the workspace; walk: each level listed once, one after the other;');
  console.log(' a pass lists the chain twice and makes a folder per level)');

  console.log('');
  console.log(`Markdown file            ${'import'.padStart(10)}  ${'longest task'.padStart(12)}`);
  const large = [];
  for (const megabytes of [1.5, 150]) {
    const runs = figuresOf('large', megabytes);
    const row = { pass: median(runs.map((r) => r.pass)), longest: median(runs.map((r) => r.longest)) };
    large.push(row);
    console.log(`${`${megabytes} MB in Node`.padEnd(24)}${ms(row.pass)}  ${ms(row.longest)}`);
    if (!runs.every((r) => r.imported)) process.exitCode = 1;
  }
  console.log(`150 MB against 1.5 MB in Node: longest task ${(large[1].longest / large[0].longest).toFixed(1)} x`);
  const missing = missingTools();
  if (missing) {
    console.log(`in the desktop program: skipped (${missing})`);
  } else {
    const program = [];
    for (const megabytes of [1.5, 150]) {
      const row = await programLargeFile(megabytes);
      program.push(row);
      console.log(`${`${megabytes} MB in the program`.padEnd(24)}${ms(row.pass)}  ${ms(row.longest)}`);
    }
    console.log(`150 MB against 1.5 MB in the program: longest task ${(program[1].longest / program[0].longest).toFixed(1)} x (one run each)`);
  }
}
