// Benchmark of the desktop program beside the same page in headless Chromium, each figure beside its
// reference measured in the same run (the two alternate, so that the machine's load falls on both):
// cold start to the frame painted with nothing stored, cold start to the notes listed with 10,000
// stored notes (the Markdown folder already in step with them, as after any earlier run), the memory
// of both once settled (resident and proportional, over every process of each), with the stored
// notes also once the search index is built, and the size of the program file. Prints a table; not
// a test.
//
//   node bench/desktop.js        (needs the built program and page, Xvfb and WebKitWebDriver)
//
// With ORVANNE_BASE_PROGRAM naming another build (outside /tmp: the program runs with a /tmp of
// its own), that build's starts alternate with the two others, in columns of their own.
import { closeSync, mkdtempSync, openSync, readFileSync, readSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from '../scripts/server/server.js';
import { CHROMIUM, CHROMIUM_FLAGS, DIST, launchBrowser } from '../tests/e2e/support/browser.js';
import { freePort, makeHome, missingTools, openProgram, PROGRAM, startDriver, startXvfb } from '../tests/e2e/support/desktop-session.js';
import { changedFiles, folderState, FRAME_SHOWN, seedDesktopHome, whenPainted } from './support/desktop-home.js';
import { median, ratio } from './support/page-timing.js';
import { noteTitle, storeWorkspace, workspaceUpdate } from './support/stored-workspace.js';

const RUNS = 5;
const STORED_NOTES = 10_000;
const SETTLE_MS = 3000;
// With the stored notes, memory is read again this long after the start: the search index, built in
// idle slices after the listing, is complete by then.
const LATE_MS = 20_000;
const VIEWPORT = { width: 1280, height: 820 };
const LOAD_TIMEOUT_MS = 120_000;
const BASE = process.env.ORVANNE_BASE_PROGRAM || null;

// The program's processes and WebKit's; the driver, the X server and the session bus are the bench's.
const isDesktopProcess = (comm) => comm.startsWith('orvanne') || (comm.startsWith('WebKit') && comm !== 'WebKitWebDriver');
const isChromiumProcess = (comm) => comm.startsWith('chrom');

// The first rows of the stored workspace: a folder and a note at the root.
const NOTES_LISTED = `document.querySelector('.sidebar .tree-item.folder[title="Dossier 0"], .sidebar .tree-item.note[title="${noteTitle(0)}"]')`;

// A Chromium process's role: its --type switch, none for the browser process.
function chromiumType(pid) {
  // Chromium rewrites its command line as one text, the switches separated by blanks.
  const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
  return args.find((a) => a.startsWith('--type='))?.slice(7) ?? 'browser';
}

const PAGE = 4096;
const PAGEMAP_CHUNK = 1 << 16;

// The pages resident in the processes, each physical page counted once however many of them map
// it (MiB); null when the page frames cannot be read (they can as root). Unlike the proportional
// set, this does not shrink when processes outside the set happen to share the same libraries.
function distinctResident(pids) {
  const frames = new Set();
  const buffer = Buffer.alloc(PAGEMAP_CHUNK * 8);
  try {
    for (const pid of pids) {
      const ranges = [];
      let range = null;
      for (const line of readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n')) {
        const head = /^([0-9a-f]+)-([0-9a-f]+) /.exec(line);
        if (head) range = { first: parseInt(head[1], 16) / PAGE, end: parseInt(head[2], 16) / PAGE };
        else if (range && /^Rss:\s+[1-9]/.test(line)) ranges.push(range);
      }
      const fd = openSync(`/proc/${pid}/pagemap`, 'r');
      try {
        for (const { first, end } of ranges) {
          for (let page = first; page < end; page += PAGEMAP_CHUNK) {
            const read = readSync(fd, buffer, 0, Math.min(PAGEMAP_CHUNK, end - page) * 8, page * 8);
            for (let at = 0; at < read; at += 8) {
              const high = buffer.readUInt32LE(at + 4);
              if (!(high & 0x80000000)) continue; // not present
              const frame = (high & 0x7fffff) * 2 ** 32 + buffer.readUInt32LE(at);
              if (frame === 0) return null; // frame numbers hidden: not root
              frames.add(frame);
            }
          }
        }
      } finally {
        closeSync(fd);
      }
    }
  } catch {
    return null;
  }
  return (frames.size * PAGE) / 2 ** 20;
}

// Pages of the matching processes below a process: resident and proportional sets in MiB, by
// process name, and the resident pages counted once.
function memoryOfTree(rootPid, include) {
  const children = new Map();
  let alike = 0;
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      if (include(readFileSync(`/proc/${name}/comm`, 'utf8').trim())) alike += 1;
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(name));
    } catch {
      // the process ended meanwhile
    }
  }
  const total = { rss: 0, pss: 0, byName: new Map() };
  const pids = [];
  const visit = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        const comm = readFileSync(`/proc/${child}/comm`, 'utf8').trim();
        if (include(comm)) {
          const name = isChromiumProcess(comm) ? `chromium:${chromiumType(child)}` : comm;
          const rollup = readFileSync(`/proc/${child}/smaps_rollup`, 'utf8');
          const rss = Number(/^Rss:\s+(\d+)/m.exec(rollup)[1]) / 1024;
          const pss = Number(/^Pss:\s+(\d+)/m.exec(rollup)[1]) / 1024;
          pids.push(child);
          total.rss += rss;
          total.pss += pss;
          const seen = total.byName.get(name) ?? { rss: 0, pss: 0, count: 0 };
          total.byName.set(name, { rss: seen.rss + rss, pss: seen.pss + pss, count: seen.count + 1 });
        }
      } catch {
        // gone
      }
      visit(child);
    }
  };
  visit(rootPid);
  total.distinct = distinctResident(pids);
  total.elsewhere = alike - pids.length; // the same kind of process outside the set shares its libraries' pages
  return total;
}

// The memory of the matching processes at each mark (ms after now), in order.
async function memoryAt(marks, include) {
  const start = Date.now();
  const readings = [];
  for (const mark of marks) {
    await new Promise((r) => setTimeout(r, Math.max(0, start + mark - Date.now())));
    readings.push(memoryOfTree(process.pid, include));
  }
  return readings;
}

// The readings of a measured start: { memory } once settled and, with a later mark, { late }.
async function measured(result, marks, include) {
  const [memory, late] = await memoryAt(marks, include);
  return { ...result, memory, late };
}

/**
 * One start of the program (or `program`) in `home`: { ms } from launch to the condition and, when
 * asked, the memory at each of `marks` (see `measured`).
 */
async function desktopStart(xvfb, home, condition, { measure = false, program = PROGRAM, marks = [SETTLE_MS] } = {}) {
  const driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
  try {
    const started = Date.now();
    const app = await openProgram(driver, [], { program });
    const ready = await app.executeAsync(whenPainted(condition));
    let result = { ms: Math.round(ready - started) };
    if (measure) result = await measured(result, marks, isDesktopProcess);
    await app.close();
    return result;
  } finally {
    await driver.stop();
  }
}

/** One fresh Chromium with a fresh profile on the page as the desktop program shows it (test bridge). */
async function chromiumEmptyStart({ measure = false } = {}) {
  const started = Date.now();
  const browser = await launchBrowser({ viewport: VIEWPORT });
  try {
    const app = await browser.openApp({ desktop: true, waitForFrame: false });
    const ready = await app.page.evaluate(() => new Promise((resolve) => {
      const check = () => (document.querySelector('nav.left-rail') ? requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.timeOrigin + performance.now()))) : setTimeout(check, 5));
      check();
    }));
    const result = { ms: Math.round(ready - started) };
    return measure ? await measured(result, [SETTLE_MS], isChromiumProcess) : result;
  } finally {
    await browser.close();
  }
}

/** A Chromium profile holding the stored workspace for the page at `url`. */
async function seedChromiumProfile(url, update) {
  const profile = mkdtempSync(join(tmpdir(), 'orvanne-bench-chromium-'));
  const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS, viewport: VIEWPORT });
  try {
    await storeWorkspace(context.pages()[0] ?? (await context.newPage()), url, update);
  } finally {
    await context.close();
  }
  return profile;
}

/** One fresh Chromium process on the kept profile, timed from launch to the notes listed (the plain page: no mirror). */
async function chromiumStoredStart(profile, url, { measure = false, marks = [SETTLE_MS] } = {}) {
  const started = Date.now();
  const context = await chromium.launchPersistentContext(profile, { executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS, viewport: VIEWPORT });
  try {
    const page = context.pages()[0] ?? (await context.newPage());
    await page.goto(url, { waitUntil: 'commit' });
    const listed = await page.waitForFunction(NOTES_LISTED, null, { polling: 'raf', timeout: LOAD_TIMEOUT_MS });
    await listed.dispose();
    const ready = await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(performance.timeOrigin + performance.now())))));
    const result = { ms: Math.round(ready - started) };
    return measure ? await measured(result, marks, isChromiumProcess) : result;
  } finally {
    await context.close();
  }
}

/** Runs the sides alternately (the base build too when named); the last run of each also measures memory. */
async function alternate(desktopRun, chromiumRun) {
  const desktop = [];
  const reference = [];
  const base = [];
  for (let run = 0; run < RUNS; run += 1) {
    const measure = run === RUNS - 1;
    desktop.push(await desktopRun({ measure }));
    if (BASE) base.push(await desktopRun({ measure, program: BASE }));
    reference.push(await chromiumRun({ measure }));
  }
  return { desktop, reference, base };
}

const pad = (cells) => cells.map((c, i) => (i === 0 ? String(c).padEnd(50) : String(c).padStart(11))).join('');

function printMemory(label, memory) {
  const parts = [...memory.byName].map(([name, m]) => `${name}${m.count > 1 ? `×${m.count}` : ''} ${m.rss.toFixed(0)}/${m.pss.toFixed(0)}`);
  console.log(`  ${label} by process (RSS/PSS MiB): ${parts.join(', ')}; ${memory.elsewhere} such processes elsewhere on the machine`);
}

const missing = missingTools();
if (missing) {
  console.log(`desktop benchmark skipped: ${missing}`);
  process.exit(0);
}

const xvfb = await startXvfb();
const update = workspaceUpdate(STORED_NOTES);
const served = await startServer({ root: DIST, port: await freePort() });
let home = null;
let profile = null;
try {
  const empty = await alternate(
    async (options) => {
      const fresh = makeHome();
      try {
        return await desktopStart(xvfb, fresh, FRAME_SHOWN, options);
      } finally {
        fresh.remove();
      }
    },
    chromiumEmptyStart,
  );

  home = await seedDesktopHome(xvfb, update, STORED_NOTES);
  profile = await seedChromiumProfile(served.url, update);
  const folder = join(home.documents, 'OrvanneNotes');
  const before = folderState(folder);
  const marks = [SETTLE_MS, LATE_MS];
  const stored = await alternate(
    (options) => desktopStart(xvfb, home, NOTES_LISTED, { ...options, marks }),
    (options) => chromiumStoredStart(profile, served.url, { ...options, marks }),
  );
  const rewritten = changedFiles(before, folderState(folder));

  const figure = (runs) => median(runs.map((r) => r.ms));
  const memoryOf = (runs) => runs[runs.length - 1].memory;
  const lateMemoryOf = (runs) => runs[runs.length - 1].late;
  const late = `${STORED_NOTES} stored, ${LATE_MS / 1000} s`;
  // Each row: its label, then the figure of the program, of Chromium and, when named, of the base build.
  const row = (label, pick) => [label, pick(empty, stored, 'desktop'), pick(empty, stored, 'reference'), BASE ? pick(empty, stored, 'base') : null];
  const rows = [
    row('cold start to frame painted, nothing stored (ms)', (e, s, side) => figure(e[side])),
    row(`cold start to notes listed, ${STORED_NOTES} stored (ms)`, (e, s, side) => figure(s[side])),
    row('resident memory, nothing stored (RSS MiB)', (e, s, side) => memoryOf(e[side]).rss),
    row('proportional memory, nothing stored (PSS MiB)', (e, s, side) => memoryOf(e[side]).pss),
    row(`resident memory, ${STORED_NOTES} stored (RSS MiB)`, (e, s, side) => memoryOf(s[side]).rss),
    row(`proportional memory, ${STORED_NOTES} stored (PSS MiB)`, (e, s, side) => memoryOf(s[side]).pss),
    row(`resident memory, ${late} (RSS MiB)`, (e, s, side) => lateMemoryOf(s[side]).rss),
    row(`proportional memory, ${late} (PSS MiB)`, (e, s, side) => lateMemoryOf(s[side]).pss),
  ];
  if (memoryOf(empty.desktop).distinct !== null) {
    rows.splice(4, 0, row('memory, each page once, nothing stored (MiB)', (e, s, side) => memoryOf(e[side]).distinct));
    rows.splice(7, 0, row(`memory, each page once, ${STORED_NOTES} stored (MiB)`, (e, s, side) => memoryOf(s[side]).distinct));
    rows.push(row(`memory, each page once, ${late} (MiB)`, (e, s, side) => lateMemoryOf(s[side]).distinct));
  }
  console.log(`Desktop program beside headless Chromium (median of ${RUNS} cold starts each, alternating; memory ${SETTLE_MS / 1000} s after the last, and ${LATE_MS / 1000} s with the stored notes)`);
  console.log(pad(['', 'desktop', 'chromium', 'ratio', ...(BASE ? ['base', 'vs base', 'base ratio'] : [])]));
  for (const [label, value, reference, base] of rows) {
    const cells = [label, value.toFixed(0), reference.toFixed(0), ratio(value, reference)];
    if (BASE) cells.push(base.toFixed(0), ratio(value, base), ratio(base, reference));
    console.log(pad(cells));
  }
  console.log(pad(['program file (MiB)', (statSync(PROGRAM).size / 2 ** 20).toFixed(2), '', '']));
  console.log(`  starts, desktop (ms): ${empty.desktop.map((r) => r.ms).join(' ')} | stored ${stored.desktop.map((r) => r.ms).join(' ')}`);
  console.log(`  starts, chromium (ms): ${empty.reference.map((r) => r.ms.toFixed(0)).join(' ')} | stored ${stored.reference.map((r) => r.ms.toFixed(0)).join(' ')}`);
  if (BASE) console.log(`  starts, base ${BASE} (ms): ${empty.base.map((r) => r.ms).join(' ')} | stored ${stored.base.map((r) => r.ms).join(' ')}`);
  printMemory('desktop, nothing stored', memoryOf(empty.desktop));
  printMemory('chromium, nothing stored', memoryOf(empty.reference));
  printMemory('desktop, stored', memoryOf(stored.desktop));
  printMemory('chromium, stored', memoryOf(stored.reference));
  printMemory(`desktop, ${late}`, lateMemoryOf(stored.desktop));
  printMemory(`chromium, ${late}`, lateMemoryOf(stored.reference));
  if (BASE) {
    printMemory('base, nothing stored', memoryOf(empty.base));
    printMemory('base, stored', memoryOf(stored.base));
    printMemory(`base, ${late}`, lateMemoryOf(stored.base));
  }
  console.log(`  files the program's starts wrote or removed in the Markdown folder: ${rewritten} (of ${before.size})`);
  if (rewritten > 0) process.exitCode = 1;
} finally {
  await served.close();
  await xvfb.stop();
  home?.remove();
  if (profile) rmSync(profile, { recursive: true, force: true });
}
