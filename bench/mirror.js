// The Markdown mirror over a workspace of 10,000 notes (about 2 KB each) in 200 folders, against a
// real temporary directory through a small Node adapter that plays the desktop program's file-system
// commands (arguments and answers go through JSON as over the bridge). Times a pass when nothing
// changed (it must write nothing), the same with a listing that gives names only (a program without
// the listing's metadata: one metadata call per file) and a pass after one note changed, each beside
// a plain directory walk with stat of the same tree measured in the same runs. Then, where the
// desktop program can run (Xvfb, WebKitWebDriver, the built program), the idle pass in the program
// itself over 10,000 stored notes, with and without the listing's metadata, beside a walk of its
// folder. Prints figures.
// Run from the repository root: node bench/mirror.js
import { mkdtemp, readdir, rm, stat } from 'node:fs/promises';
import { cpus, tmpdir } from 'node:os';
import { join } from 'node:path';
import 'fake-indexeddb/auto';
import { missingTools, openProgram, startDriver, startXvfb } from '../tests/e2e/support/desktop-session.js';
import { changedFiles, folderState, FRAME_SHOWN, seedDesktopHome, whenPainted } from './support/desktop-home.js';
import { installNodeFsBridge } from './support/node-fs-bridge.js';
import { FOLDERS, workspaceUpdate } from './support/stored-workspace.js';

const NOTE_COUNT = 10_000;
const FOLDER_COUNT = 200;
const NOTE_BYTES = 2_000;
const RUNS = 7;
const SCOPE = 'OrvanneNotes';

const documents = await mkdtemp(join(tmpdir(), 'orvanne-mirror-bench-'));
const scopeDir = join(documents, SCOPE);
const { counts, setListingMetadata } = installNodeFsBridge(documents);

const { createFolder, createNote, listNotes, setNoteContent, getNoteContent, transact } = await import('../packages/app/workspace/notes/store.js');
const { startPersistence, whenSynced } = await import('../packages/app/workspace/persistence/persistence.js');
startPersistence();
const { syncMirror } = await import('../packages/app/workspace/mirror/mirror.js');

const WORDS = 'projet réunion idée plan suivi budget équipe client design serveur sauvegarde réseau lecture voyage recette sport'.split(' ');
function markdown(i) {
  let text = `# Note ${i}\n\n`;
  for (let k = 0; text.length < NOTE_BYTES; k++) text += `${WORDS[(i * 7 + k * 3) % WORDS.length]}${k % 12 === 11 ? '.\n' : ' '}`;
  return text;
}

async function walkWithStat(dir) {
  let files = 0;
  const entries = await readdir(dir, { withFileTypes: true });
  const stats = [];
  for (const e of entries) {
    const path = join(dir, e.name);
    if (e.isDirectory()) files += await walkWithStat(path);
    else stats.push(stat(path));
  }
  await Promise.all(stats);
  return files + stats.length;
}

async function timed(fn) {
  const start = performance.now();
  await fn();
  return performance.now() - start;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the program's page: counts its file-system calls, can drop the listing's "metadata" option (as
// an older program ignores it), and notes when a pass saves its records, its last step.
const INSTRUMENT_PAGE = `const handler = window.webkit.messageHandlers.orvanne;
  const post = handler.postMessage.bind(handler);
  const probe = (window.__mirrorProbe = { namesOnly: false, first: null, calls: 0, stats: 0, saved: [] });
  handler.postMessage = (message) => {
    if (message.includes('"cmd":"plugin:fs|')) {
      probe.calls += 1;
      probe.first ??= performance.now();
      if (message.includes('"cmd":"plugin:fs|stat"')) probe.stats += 1;
      if (probe.namesOnly && message.includes('"cmd":"plugin:fs|read_dir"')) message = message.replace(',"metadata":true', '');
    }
    return post(message);
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key, value) {
    setItem.call(this, key, value);
    if (key === 'orvanne.mirror.syncedDirs') probe.saved.push(performance.now());
  };`;

// Asks for a pass as the window's focus does; answers its time from its first file-system call to its records saved.
const PASS_IN_PAGE = `const [namesOnly, done] = arguments;
  const probe = window.__mirrorProbe;
  Object.assign(probe, { namesOnly, first: null, calls: 0, stats: 0 });
  const saves = probe.saved.length;
  window.dispatchEvent(new Event('focus'));
  const check = () => (probe.saved.length > saves ? done({ ms: probe.saved[saves] - probe.first, calls: probe.calls, stats: probe.stats }) : setTimeout(check, 10));
  check();`;

/** The idle pass in the desktop program over `count` stored notes, with and without the listing's metadata, beside walks of its folder. */
async function programFigures(count) {
  const xvfb = await startXvfb();
  let home = null;
  try {
    home = await seedDesktopHome(xvfb, workspaceUpdate(count), count);
    const folder = join(home.documents, 'OrvanneNotes');
    const before = folderState(folder);
    const driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
    try {
      const app = await openProgram(driver);
      await app.executeAsync(whenPainted(FRAME_SHOWN));
      await app.execute(INSTRUMENT_PAGE);
      // The start's own pass, and one more, before any is timed.
      for (let k = 0; k < 2; k++) await app.executeAsync(PASS_IN_PAGE, [false]);
      const passes = { listing: [], namesOnly: [] };
      const walks = [];
      for (let r = 0; r < RUNS; r++) {
        walks.push(await timed(() => walkWithStat(folder)));
        passes.listing.push(await app.executeAsync(PASS_IN_PAGE, [false]));
        passes.namesOnly.push(await app.executeAsync(PASS_IN_PAGE, [true]));
      }
      await app.close();
      return { passes, walk: median(walks), files: before.size, rewritten: changedFiles(before, folderState(folder)) };
    } finally {
      await driver.stop();
    }
  } finally {
    home?.remove();
    await xvfb.stop();
  }
}
const writes = () => (counts.get('plugin:fs|write_text_file') ?? 0) + (counts.get('plugin:fs|remove') ?? 0);
const ms = (v) => `${v.toFixed(0).padStart(6)} ms`;

try {
  await whenSynced;
  transact(() => {
    const folders = Array.from({ length: FOLDER_COUNT }, (_, k) => createFolder(`Dossier ${String(k).padStart(3, '0')}`));
    for (let i = 0; i < NOTE_COUNT; i++) {
      createNote({ title: `Note ${String(i).padStart(5, '0')}`, content: markdown(i), folderId: folders[i % FOLDER_COUNT] });
    }
  });

  const first = await timed(syncMirror);
  const written = counts.get('plugin:fs|write_text_file') ?? 0;

  const idle = [];
  const idleNamesOnly = [];
  const walks = [];
  let idleWrites = 0;
  // One kind of pass after the other: the garbage of one kind is not collected in the other's time.
  for (const [passes, withMetadata] of [[idle, true], [idleNamesOnly, false]]) {
    setListingMetadata(withMetadata);
    for (let r = 0; r < RUNS; r++) {
      walks.push(await timed(() => walkWithStat(scopeDir)));
      const before = writes();
      passes.push(await timed(syncMirror));
      idleWrites += writes() - before;
    }
  }
  setListingMetadata(true);

  const changed = [];
  let changedWrites = 0;
  const notes = listNotes();
  for (let r = 0; r < RUNS; r++) {
    const note = notes[(r * 1_237) % notes.length];
    setNoteContent(note.id, `${getNoteContent(note.id)}\nLigne ajoutée ${r}.`);
    walks.push(await timed(() => walkWithStat(scopeDir)));
    const before = writes();
    changed.push(await timed(syncMirror));
    changedWrites += writes() - before;
  }
  const fileCount = await walkWithStat(scopeDir);
  const walk = median(walks);

  console.log(`Markdown mirror, ${NOTE_COUNT} notes of about ${NOTE_BYTES} bytes in ${FOLDER_COUNT} folders (${fileCount} files)`);
  console.log(`Node ${process.version}, ${cpus()[0]?.model ?? 'unknown CPU'}, median of ${RUNS} runs, real directory in ${tmpdir()}`);
  console.log('');
  const row = (label, figure, note = '') =>
    console.log(`${label.padEnd(44)}${ms(figure)}  ${ms(walk)}  ${(figure / walk).toFixed(2).padStart(6)} x   ${note}`);
  console.log(`first pass (writes every file)              ${ms(first)}   ${written} files written`);
  console.log(`${''.padEnd(44)}${'figure'.padStart(9)}  ${'walk'.padStart(9)}   ratio`);
  row('pass, nothing changed', median(idle), `writes/removes: ${idleWrites} over ${2 * RUNS} idle passes`);
  row('pass, nothing changed, names-only listing', median(idleNamesOnly), '(a program without listing metadata)');
  row('pass, one note changed', median(changed), `writes/removes: ${changedWrites} over ${RUNS} passes`);
  console.log(`(walk: a plain list + stat of the same tree, median of the ${walks.length} walks of this run)`);
  if (idleWrites !== 0 || changedWrites !== RUNS) process.exitCode = 1;

  const missing = missingTools();
  if (missing) {
    console.log(`\nin the desktop program: skipped (${missing})`);
  } else {
    const program = await programFigures(NOTE_COUNT);
    const figure = (runs) => median(runs.map((p) => p.ms));
    const programRow = (label, runs) => {
      const value = figure(runs);
      const last = runs[runs.length - 1];
      console.log(`${label.padEnd(44)}${ms(value)}  ${ms(program.walk)}  ${(value / program.walk).toFixed(2).padStart(6)} x   ${last.calls} calls, ${last.stats} stat`);
    };
    console.log('');
    console.log(`In the desktop program, through its bridge: ${NOTE_COUNT} stored notes in ${FOLDERS} folders (${program.files} files), median of ${RUNS}`);
    console.log(`${''.padEnd(44)}${'figure'.padStart(9)}  ${'walk'.padStart(9)}   ratio`);
    programRow('pass, nothing changed', program.passes.listing);
    programRow('pass, nothing changed, names-only listing', program.passes.namesOnly);
    console.log(`(a pass timed from its first file-system call to its records saved; files it wrote or removed: ${program.rewritten})`);
    if (program.rewritten !== 0) process.exitCode = 1;
  }
} finally {
  await rm(documents, { recursive: true, force: true });
}
