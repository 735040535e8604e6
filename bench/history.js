// Version-history benchmark in headless Chromium: 100 changed notes of about 2 KB captured at once
// on the workspace document, into the page's IndexedDB. Times the capture call itself (what the
// page's thread spends when the quiet minute ends) and the time until every snapshot is stored,
// over several rounds on fresh pages, beside the same figures for one changed note measured in the
// same rounds (the reference). Builds a small page with Vite into a temporary folder.
// Prints figures.
// Run from the repository root: node bench/history.js
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { startServer } from '../scripts/server/server.js';
import { CHROMIUM, CHROMIUM_FLAGS } from '../tests/e2e/support/browser.js';

const NOTES = 100;
const REFERENCE_NOTES = 1;
const ROUNDS = 5;
const PAGE_ROOT = fileURLToPath(new URL('./history-page/', import.meta.url));

async function buildPage() {
  const outDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-history-bench-'));
  await build({ root: PAGE_ROOT, base: './', configFile: false, logLevel: 'warn', build: { outDir, emptyOutDir: true } });
  return outDir;
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const ratio = (value, reference) => (reference > 0 ? `${(value / reference).toFixed(2)}x` : 'n/a');

/** Captures `count` changed notes on a fresh page; its database is deleted afterwards. */
async function captureOnce(context, url, count) {
  const page = await context.newPage();
  await page.goto(url);
  const result = await page.evaluate((notes) => window.bench.capture(notes), count);
  await page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.deleteDatabase('orvanne-history');
    request.onsuccess = request.onerror = request.onblocked = resolve;
  }));
  await page.close();
  return result;
}

const dir = await buildPage();
const served = await startServer({ root: dir, port: 0 });
const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-history-bench-profile-'));
const context = await chromium.launchPersistentContext(userDataDir, { executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
try {
  const runs = { [NOTES]: { call: [], stored: [] }, [REFERENCE_NOTES]: { call: [], stored: [] } };
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const count of [NOTES, REFERENCE_NOTES]) {
      const result = await captureOnce(context, served.url, count);
      runs[count].call.push(result.call);
      runs[count].stored.push(result.stored);
    }
  }
  console.log(`history capture of ${NOTES} changed notes, median of ${ROUNDS} rounds; reference: ${REFERENCE_NOTES} changed note in the same rounds.`);
  console.log(`${os.cpus().length} CPUs, load ${os.loadavg()[0].toFixed(1)}`);
  const line = (cells) => console.log(cells.map((c, i) => String(c).padEnd([36, 12, 12, 8][i])).join(' '));
  line(['figure', 'value', 'reference', 'ratio']);
  for (const [label, key, digits] of [
    ["capture call on the page's thread", 'call', 2],
    ['until every snapshot is stored', 'stored', 1],
  ]) {
    const value = median(runs[NOTES][key]);
    const reference = median(runs[REFERENCE_NOTES][key]);
    line([label, `${value.toFixed(digits)} ms`, `${reference.toFixed(digits)} ms`, ratio(value, reference)]);
  }
} finally {
  await context.close();
  await served.close();
  await fs.rm(userDataDir, { recursive: true, force: true });
  await fs.rm(dir, { recursive: true, force: true });
}
