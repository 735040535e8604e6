// Start-up benchmark of the built page: a stored workspace of 1,000 and of 10,000 notes (about 2 KB of
// Markdown each) is put into the page's IndexedDB, then the page is loaded a few times and timed from
// navigation to the sidebar listing the notes; the JS heap is read after load. Prints a table.
import { createRequire } from 'node:module';
import { startServer } from '../scripts/server/server.js';
import { DIST, launchBrowser } from '../tests/e2e/support/browser.js';

const require = createRequire(import.meta.url);
const Y = require('yjs');

const SIZES = [1000, 10000];
const LOADS = 3;
const FOLDERS = 20;
const WORKSPACE_DB = 'orvanne-notes-workspace';
const SEED_PAGE = '__bench/seed';
const SEED_UPDATE = '__bench/update.bin';

const WORDS = 'projet réunion idée plan suivi budget équipe client design serveur sauvegarde réseau lecture voyage recette sport'.split(' ');

function markdown(i) {
  const word = (k) => WORDS[(i * 7 + k * 3) % WORDS.length];
  const paragraph = (k) =>
    Array.from({ length: 38 }, (_, w) => word(k + w)).join(' ').replace(/^./, (c) => c.toUpperCase()) + '.';
  return [
    `# Note ${i}`,
    '',
    paragraph(1),
    '',
    `## ${word(2)} et ${word(3)}`,
    '',
    `- [ ] ${word(4)} avec [[Note ${(i + 1) % 1000}]]`,
    `- [x] ${word(5)} #${word(6)}/${word(7)}`,
    `- ${word(8)} **${word(9)}** \`${word(10)}\``,
    '',
    paragraph(11),
    '',
    '> ' + paragraph(12),
    '',
    paragraph(13),
    '',
    paragraph(14),
    '',
    paragraph(15),
    '',
  ].join('\n');
}

/** One Yjs update holding the workspace: folders, notes and their texts, as the app stores them. */
function workspaceUpdate(count) {
  const doc = new Y.Doc();
  const notes = doc.getMap('notes');
  const folders = doc.getMap('folders');
  const contents = doc.getMap('contents');
  const folderIds = Array.from({ length: FOLDERS }, (_, k) => `folder-${k}`);
  const now = Date.now();
  doc.transact(() => {
    folderIds.forEach((id, k) => {
      const folder = new Y.Map();
      folder.set('id', id);
      folder.set('name', `Dossier ${k}`);
      folder.set('parentId', null);
      folders.set(id, folder);
    });
    for (let i = 0; i < count; i += 1) {
      const id = `note-${i}`;
      const note = new Y.Map();
      note.set('id', id);
      note.set('title', `Note ${String(i).padStart(5, '0')}`);
      note.set('folderId', i % 5 === 0 ? null : folderIds[i % FOLDERS]);
      note.set('pinned', false);
      note.set('favorite', false);
      note.set('archived', false);
      note.set('createdAt', now - i * 60000);
      note.set('updatedAt', now - i * 30000);
      notes.set(id, note);
      const text = new Y.Text();
      text.insert(0, markdown(i));
      contents.set(id, text);
    }
  });
  return Y.encodeStateAsUpdate(doc);
}

/** Writes the update into the page origin's workspace database, as the app's persistence lays it out. */
async function storeWorkspace(page, url, update) {
  await page.route(`${url}__bench/**`, (route) => {
    const seed = route.request().url().endsWith(SEED_PAGE);
    route.fulfill(
      seed
        ? { contentType: 'text/html', body: '<!doctype html><title>seed</title>' }
        : { contentType: 'application/octet-stream', body: Buffer.from(update) },
    );
  });
  await page.goto(url + SEED_PAGE);
  await page.evaluate(
    async ([dbName, updateUrl]) => {
      const bytes = new Uint8Array(await (await fetch(updateUrl)).arrayBuffer());
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open(dbName);
        request.onupgradeneeded = () => {
          request.result.createObjectStore('updates', { autoIncrement: true });
          request.result.createObjectStore('custom');
        };
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      await new Promise((resolve, reject) => {
        const tx = db.transaction('updates', 'readwrite');
        tx.objectStore('updates').add(bytes);
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
      db.close();
    },
    [WORKSPACE_DB, url + SEED_UPDATE],
  );
  await page.unroute(`${url}__bench/**`);
}

/** Milliseconds from navigation until the sidebar lists the given note. */
async function timedLoad(page, url, title) {
  await page.goto(url, { waitUntil: 'commit' });
  return page
    .waitForFunction((t) => (document.querySelector(`.sidebar .tree-item.note[title="${t}"]`) ? performance.now() : false), title, {
      polling: 'raf',
      timeout: 120000,
    })
    .then((handle) => handle.jsonValue());
}

async function heapUsedMb(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  await cdp.detach();
  return metrics.find((m) => m.name === 'JSHeapUsedSize').value / 2 ** 20;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function main() {
  const browser = await launchBrowser();
  const rows = [];
  try {
    for (const count of SIZES) {
      const update = workspaceUpdate(count);
      const served = await startServer({ root: DIST, port: 0 });
      const { url } = served;
      const page = await browser.context.newPage();
      await storeWorkspace(page, url, update);
      const lastRootNote = `Note ${String(Math.floor((count - 1) / 5) * 5).padStart(5, '0')}`;
      const times = [];
      for (let k = 0; k < LOADS; k += 1) times.push(await timedLoad(page, url, lastRootNote));
      const heap = await heapUsedMb(page);
      rows.push({ count, updateMb: update.length / 2 ** 20, times, heap });
      await page.close();
      await served.close();
    }
  } finally {
    await browser.close();
  }

  console.log('Start-up of the built page, headless Chromium (navigation -> sidebar lists the notes)');
  console.log('notes   stored update   start-up median (each load)        JS heap after load');
  for (const r of rows) {
    const each = r.times.map((t) => `${Math.round(t)}`).join(' / ');
    console.log(
      `${String(r.count).padEnd(7)} ${`${r.updateMb.toFixed(1)} MB`.padEnd(15)} ${`${Math.round(median(r.times))} ms (${each})`.padEnd(34)} ${r.heap.toFixed(1)} MB`,
    );
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
