// Local-write benchmark of the built page: how long a keystroke waits before the local database has
// committed it, right after a burst of updates from another device. A Node device appends one-word
// insertions to the open note through the local server's relay, one update each (200, 650 and 2,000
// of them); once the page shows the last word, the user types a word and the time runs from its
// input event to the commit of the IndexedDB transaction that stores it. The reference, measured in
// the same run: the same keystroke with no burst before it. Also prints how many read-write
// transactions the page opened for each burst.
// Run from the repository root: node bench/local-writes.js (BENCH_DIST=<folder> for another build)
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { focusEditorEnd, openNewNote } from '../tests/e2e/support/note-editor.js';
import { noteText, startSyncPeer, whenDoc } from '../tests/e2e/support/sync-peer.js';
import { measuredPage } from './support/app-page.js';
import { median, ratio } from './support/page-timing.js';
import { startServerProcess } from './support/server-process.js';

const BURSTS = [0, 200, 650, 2000];
const ROUNDS = 3;
const TITLE = 'Banc des écritures locales';

/**
 * Init script: follows the page's IndexedDB writes. Counts read-write transactions and those not
 * yet committed; when `window.__mark` is armed, notes the input event of the marked word and the
 * commit of the transaction whose record holds it.
 */
function followWrites() {
  window.__writes = { opened: 0, pending: 0 };
  window.__mark = null;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function followed(...args) {
    const tx = transaction.apply(this, args);
    if (args[1] === 'readwrite') {
      window.__writes.opened += 1;
      window.__writes.pending += 1;
      const end = () => {
        window.__writes.pending -= 1;
      };
      tx.addEventListener('complete', end);
      tx.addEventListener('abort', end);
    }
    return tx;
  };
  const holds = (bytes, part) => {
    outer: for (let i = 0; i + part.length <= bytes.length; i += 1) {
      for (let j = 0; j < part.length; j += 1) if (bytes[i + j] !== part[j]) continue outer;
      return true;
    }
    return false;
  };
  const add = IDBObjectStore.prototype.add;
  IDBObjectStore.prototype.add = function followedAdd(value, ...rest) {
    const mark = window.__mark;
    if (mark && !mark.stored && value instanceof Uint8Array && holds(value, mark.bytes)) {
      mark.stored = true;
      this.transaction.addEventListener('complete', () => {
        mark.committed = performance.now();
      });
    }
    return add.call(this, value, ...rest);
  };
  document.addEventListener(
    'beforeinput',
    () => {
      if (window.__mark && window.__mark.typed === undefined) window.__mark.typed = performance.now();
    },
    true,
  );
}

/** Resolves once the page has had no pending write for `quietMs`. */
function writesSettled(page, quietMs = 1500) {
  return page.evaluate(
    (quiet) =>
      new Promise((resolve) => {
        let since = performance.now();
        const check = () => {
          if (window.__writes.pending > 0) since = performance.now();
          if (performance.now() - since >= quiet) resolve();
          else setTimeout(check, 50);
        };
        check();
      }),
    quietMs,
  );
}

async function measure(page, text, size, round) {
  await writesSettled(page);
  const opened = await page.evaluate(() => window.__writes.opened);
  // Each word on a line of its own just below the line the user types on, so that the last one is drawn.
  const lineEnd = text.toString().indexOf('\n');
  const at = lineEnd < 0 ? text.length : lineEnd;
  for (let i = 0; i < size; i += 1) text.doc.transact(() => text.insert(at, `\nr${round}b${size}w${i}`));
  if (size > 0) await page.locator('.editor-host .cm-line', { hasText: `r${round}b${size}w${size - 1}` }).waitFor({ timeout: 120_000 });
  const word = `Qz${round}k${size}Qz`;
  await page.evaluate((marker) => {
    window.__mark = { bytes: new TextEncoder().encode(marker) };
  }, word);
  await page.keyboard.insertText(word);
  await page.waitForFunction(() => window.__mark.committed !== undefined, undefined, { timeout: 120_000 });
  const mark = await page.evaluate(() => window.__mark);
  const writes = (await page.evaluate(() => window.__writes.opened)) - opened;
  return { delay: mark.committed - mark.typed, writes };
}

const served = await startServerProcess();
const browser = await launchBrowser();
try {
  const page = await browser.context.newPage();
  await page.addInitScript(followWrites);
  await page.goto(served.url);
  await page.locator('.sidebar .sync-dot.connected').waitFor();
  await openNewNote(page, TITLE);
  const peer = await startSyncPeer(served.url);
  const text = await whenDoc(peer.doc, () => noteText(peer.doc, TITLE));
  await focusEditorEnd(page);
  await page.keyboard.type('Début');
  await whenDoc(peer.doc, () => (text.toString() === 'Début' ? true : null));
  const results = new Map(BURSTS.map((size) => [size, []]));
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const size of BURSTS) results.get(size).push(await measure(page, text, size, round));
  }
  peer.close();
  const reference = median(results.get(0).map((r) => r.delay));
  console.log(`commit delay of a keystroke after a burst of remote updates, ${measuredPage()} (median of ${ROUNDS})`);
  for (const size of BURSTS) {
    const delay = median(results.get(size).map((r) => r.delay));
    const writes = median(results.get(size).map((r) => r.writes));
    const label = size === 0 ? 'no burst (reference)' : `after ${size} updates`;
    console.log(`  ${label.padEnd(22)} ${delay.toFixed(1).padStart(8)} ms  ${ratio(delay, reference).padStart(8)}  ${writes} read-write transactions`);
  }
} finally {
  await browser.close();
  await served.close();
}
