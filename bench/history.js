// Version-history benchmark in headless Chromium: 100 changed notes of about 2 KB captured at once
// on the workspace document, into the page's IndexedDB. Times the capture call itself (what the
// page's thread spends when the quiet minute ends) and the time until every snapshot is stored,
// over several rounds on fresh pages. Builds a small page with Vite into a temporary folder.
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
const ROUNDS = 5;
const PAGE_ROOT = fileURLToPath(new URL('./history-page/', import.meta.url));

async function buildPage() {
  const outDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-history-bench-'));
  await build({ root: PAGE_ROOT, base: './', configFile: false, logLevel: 'warn', build: { outDir, emptyOutDir: true } });
  return outDir;
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const dir = await buildPage();
const served = await startServer({ root: dir, port: 0 });
const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-history-bench-profile-'));
const context = await chromium.launchPersistentContext(userDataDir, { executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
try {
  const calls = [];
  const stored = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const page = await context.newPage();
    await page.goto(served.url);
    const result = await page.evaluate((count) => window.bench.capture(count), NOTES);
    calls.push(result.call);
    stored.push(result.stored);
    await page.evaluate(() => new Promise((resolve) => {
      const request = indexedDB.deleteDatabase('orvanne-history');
      request.onsuccess = request.onerror = request.onblocked = resolve;
    }));
    await page.close();
  }
  console.log(`history capture of ${NOTES} changed notes, median of ${ROUNDS} rounds:`);
  console.log(`  capture call on the page's thread: ${median(calls).toFixed(2)} ms`);
  console.log(`  until every snapshot is stored:    ${median(stored).toFixed(1)} ms`);
} finally {
  await context.close();
  await served.close();
  await fs.rm(userDataDir, { recursive: true, force: true });
  await fs.rm(dir, { recursive: true, force: true });
}
