// Benchmark of the desktop program beside the same page in headless Chromium: cold start to the
// frame painted, resident memory once a workspace of 1,000 Markdown notes has been taken in through
// the Markdown mirror, and the size of the program file. Prints a table; not a test.
//
//   node bench/desktop.js        (needs the built program, Xvfb and WebKitWebDriver)
import { existsSync, mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { makeHome, missingTools, openProgram, PROGRAM, startDriver, startXvfb } from '../tests/e2e/support/desktop-session.js';
import { MemoryFs } from '../tests/e2e/support/memory-fs.js';

const RUNS = 3;
const NOTES = 1000;
const SETTLE_MS = 1500;
const IMPORT_TIMEOUT_MS = 120000;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/** The notes of the workspace, as the Markdown files a user would keep in the folder. */
function noteFiles() {
  const words = 'projet réunion idée plan suivi budget équipe client design serveur sauvegarde lecture'.split(' ');
  return Array.from({ length: NOTES }, (_, i) => {
    const line = (k) => Array.from({ length: 30 }, (_, w) => words[(i + k + w) % words.length]).join(' ');
    const text = `# Note ${i}\n\n${line(1)}.\n\n## Suivi\n\n- [ ] ${line(2)} [[Note ${(i + 1) % NOTES}]]\n- #tag${i % 20}\n\n${line(3)}.\n`;
    return { path: `OrvanneNotes/Dossier ${i % 20}/Note ${i}.md`, text };
  });
}

// Pages of a process and its descendants: resident set and proportional set, in MiB.
function memoryOfTree(rootPid, include = () => true) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(name));
    } catch {
      // the process ended meanwhile
    }
  }
  let rss = 0;
  let pss = 0;
  const visit = (pid) => {
    for (const child of children.get(pid) ?? []) {
      try {
        const comm = readFileSync(`/proc/${child}/comm`, 'utf8').trim();
        if (include(comm)) {
          const rollup = readFileSync(`/proc/${child}/smaps_rollup`, 'utf8');
          rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)[1]);
          pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)[1]);
        }
      } catch {
        // gone
      }
      visit(child);
    }
  };
  visit(rootPid);
  return { rss: rss / 1024, pss: pss / 1024 };
}

const PAINTED = `const done = arguments[arguments.length - 1];
  const ready = () => document.querySelector('nav.left-rail');
  const wait = () => (ready() ? requestAnimationFrame(() => requestAnimationFrame(() => done(true))) : setTimeout(wait, 5));
  wait();`;

const noteRows = 'return document.querySelectorAll(".tree-item.note").length';

async function desktopFigures() {
  const xvfb = await startXvfb();
  try {
    const starts = [];
    for (let run = 0; run < RUNS; run += 1) {
      const home = makeHome();
      const driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
      const started = Date.now();
      const app = await openProgram(driver);
      await app.executeAsync(PAINTED);
      starts.push(Date.now() - started);
      await app.close();
      await driver.stop();
      home.remove();
    }

    const home = makeHome();
    for (const { path, text } of noteFiles()) {
      const file = join(home.documents, path);
      mkdirSync(join(file, '..'), { recursive: true });
      writeFileSync(file, text);
    }
    const driver = await startDriver({ ...home.env, DISPLAY: xvfb.display });
    const app = await openProgram(driver);
    await app.waitFor(async () => (await app.execute(noteRows)) >= NOTES || (await folderRowsOpen(app)), 'the import', IMPORT_TIMEOUT_MS);
    await new Promise((r) => setTimeout(r, SETTLE_MS));
    const driverPid = Number(readFileSync(`/proc/self/stat`, 'utf8').split(' ')[0]);
    const memory = memoryOfTree(driverPid, (comm) => comm !== 'WebKitWebDriver' && comm !== 'Xvfb');
    await app.close();
    await driver.stop();
    home.remove();
    return { start: median(starts), memory };
  } finally {
    await xvfb.stop();
  }
}

// With folders collapsed the rows do not show every note; the mirror's import counts instead.
async function folderRowsOpen(app) {
  const folders = await app.execute('return document.querySelectorAll(".tree-item.folder").length');
  return folders >= 20 && (await app.execute('return document.body.innerText.includes("Dossier 19")'));
}

async function chromiumFigures() {
  const starts = [];
  for (let run = 0; run < RUNS; run += 1) {
    const started = Date.now();
    const browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
    const app = await browser.openApp({ desktop: true, waitForFrame: false });
    await app.page.waitForFunction(() => document.querySelector('nav.left-rail'), null, { polling: 'raf' });
    await app.page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    starts.push(Date.now() - started);
    await browser.close();
  }

  const fs = new MemoryFs();
  for (const { path, text } of noteFiles()) {
    fs.mkdir(path.slice(0, path.lastIndexOf('/')), { recursive: true });
    fs.writeTextFile(path, text);
  }
  const browser = await launchBrowser({ viewport: { width: 1280, height: 820 } });
  const app = await browser.openApp({ desktop: true, bridge: { fs } });
  await app.page.waitForFunction(
    (n) => document.querySelectorAll('.tree-item.note').length >= n || document.body.innerText.includes('Dossier 19'),
    NOTES,
    { timeout: IMPORT_TIMEOUT_MS },
  );
  await new Promise((r) => setTimeout(r, SETTLE_MS));
  const memory = memoryOfTree(process.pid, (comm) => comm.startsWith('chrom'));
  await browser.close();
  return { start: median(starts), memory };
}

const missing = missingTools();
if (missing) {
  console.log(`desktop benchmark skipped: ${missing}`);
  process.exit(0);
}
const desktop = await desktopFigures();
const chromium = await chromiumFigures();
const size = statSync(PROGRAM).size / 2 ** 20;
const ratio = (a, b) => `${(a / b).toFixed(2)}×`;
const rows = [
  ['cold start to frame painted (ms)', desktop.start, chromium.start, ratio(desktop.start, chromium.start)],
  [`resident memory, ${NOTES} notes (RSS MiB)`, desktop.memory.rss.toFixed(0), chromium.memory.rss.toFixed(0), ratio(desktop.memory.rss, chromium.memory.rss)],
  [`proportional memory, ${NOTES} notes (PSS MiB)`, desktop.memory.pss.toFixed(0), chromium.memory.pss.toFixed(0), ratio(desktop.memory.pss, chromium.memory.pss)],
  ['program file (MiB)', size.toFixed(2), '', ''],
];
console.log(`Desktop program beside headless Chromium (median of ${RUNS} cold starts)`);
console.log(['', 'desktop', 'chromium', 'ratio'].map((c, i) => (i === 0 ? c.padEnd(44) : c.padStart(10))).join(''));
for (const row of rows) console.log(row.map((c, i) => (i === 0 ? String(c).padEnd(44) : String(c).padStart(10))).join(''));
if (!existsSync(PROGRAM)) process.exit(1);
