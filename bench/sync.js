// Sync benchmark through the local server's relay. (1) Keystroke to visible: one browser page types
// 500 characters into a note, one at a time, while a second browser (its own profile, so its own
// database) shows the same note; each latency runs from the typed key's keydown in the first page
// to the mutation of the second page's editor (both read the machine's clock). Beside it, two
// references: two pages in two browsers that pass the same bytes over a bare WebSocket relay
// (each keydown sends one update-sized message), and the same edits between two yjs documents in
// Node that hand each other their updates directly.
// (2) Catch-up: a Node device holding 10,000 notes goes offline while another changes 100 of them,
// then reconnects; timed from the reconnection until it holds every change.
// Run from the repository root: node bench/sync.js
import { once } from 'node:events';
import WebSocket, { WebSocketServer } from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { launchBrowser } from '../tests/e2e/support/browser.js';
import { selectView, sidebarNote } from '../tests/e2e/support/frame.js';
import { focusEditorEnd, openNewNote } from '../tests/e2e/support/note-editor.js';
import { desktopToken, whenSynced } from '../tests/e2e/support/sync-peer.js';
import { startServerProcess } from './support/server-process.js';
import { median, percentile, ratio } from './support/page-timing.js';

const KEYSTROKES = 500;
const TYPED_KEY = 'x';
/** The size of one relayed keystroke: a sync message holding a one-character insert. */
const UPDATE_BYTES = 23;
const NOTES = 10_000;
const CHANGED = 100;
const TITLE = 'Banc de synchronisation';

const fixed = (ms) => `${ms.toFixed(2)} ms`;

async function keystrokeLatencies(url) {
  const browsers = await Promise.all([launchBrowser(), launchBrowser()]);
  try {
    const [a, b] = await Promise.all(browsers.map((browser) => browser.context.newPage()));
    for (const page of [a, b]) {
      await page.goto(url);
      await page.locator('.sidebar .sync-dot.connected').waitFor();
    }
    await openNewNote(a, TITLE);
    await selectView(b, 'Notes');
    await sidebarNote(b, TITLE).first().click();
    await b.locator('.editor-host .cm-content').waitFor();
    await focusEditorEnd(a);
    await recordTypedKeys(a);
    await b.evaluate(() => {
      window.__seen = [];
      const count = () => {
        let n = 0;
        for (const line of document.querySelectorAll('.editor-host .cm-content .cm-line')) {
          const copy = line.cloneNode(true);
          for (const caret of copy.querySelectorAll('.cm-ySelectionCaret')) caret.remove();
          n += (copy.textContent.match(/x/g) ?? []).length;
        }
        return n;
      };
      new MutationObserver(() => {
        const now = performance.timeOrigin + performance.now();
        while (window.__seen.length < count()) window.__seen.push(now);
      }).observe(document.querySelector('.editor-host .cm-content'), { subtree: true, childList: true, characterData: true });
    });
    return await typeAndWatch(a, b);
  } finally {
    await Promise.all(browsers.map((browser) => browser.close()));
  }
}

/** Notes the time of each keydown of the typed key only (the focusing keys before it do not count). */
const recordTypedKeys = (page) =>
  page.evaluate((key) => {
    window.__pressed = [];
    document.addEventListener('keydown', (event) => {
      if (event.key === key) window.__pressed.push(performance.timeOrigin + performance.now());
    }, true);
  }, TYPED_KEY);

/** Types the key KEYSTROKES times in `a`, each once `b` has seen the one before; the latencies. */
async function typeAndWatch(a, b) {
  for (let i = 1; i <= KEYSTROKES; i += 1) {
    await a.keyboard.press(TYPED_KEY);
    await b.waitForFunction((n) => window.__seen.length >= n, i, { polling: 'raf' });
  }
  const pressed = await a.evaluate(() => window.__pressed);
  const seen = await b.evaluate(() => window.__seen);
  return seen.map((t, i) => t - pressed[i]);
}

/** A WebSocket server that hands every message to the other sockets, nothing more. */
async function startBareRelay() {
  const wss = new WebSocketServer({ port: 0, host: '127.0.0.1' });
  await once(wss, 'listening');
  wss.on('connection', (ws) => {
    ws.on('message', (data, isBinary) => {
      for (const other of wss.clients) if (other !== ws && other.readyState === WebSocket.OPEN) other.send(data, { binary: isBinary });
    });
  });
  return { url: `ws://127.0.0.1:${wss.address().port}`, close: () => new Promise((resolve) => wss.close(resolve)) };
}

/** The reference: the same key presses, each sending one message of an update's size to the other page. */
async function bareSocketLatencies() {
  const relay = await startBareRelay();
  const browsers = await Promise.all([launchBrowser(), launchBrowser()]);
  try {
    const [a, b] = await Promise.all(browsers.map((browser) => browser.context.newPage()));
    const open = (page) =>
      page.evaluate((url) => new Promise((resolve) => {
        window.__socket = new WebSocket(url);
        window.__socket.binaryType = 'arraybuffer';
        window.__socket.onopen = resolve;
      }), relay.url);
    await Promise.all([a, b].map((page) => page.setContent('<textarea autofocus></textarea>')));
    await Promise.all([open(a), open(b)]);
    await a.evaluate((bytes) => {
      document.addEventListener('keydown', () => window.__socket.send(new Uint8Array(bytes)), true);
    }, UPDATE_BYTES);
    await b.evaluate(() => {
      window.__seen = [];
      window.__socket.onmessage = () => window.__seen.push(performance.timeOrigin + performance.now());
    });
    await a.locator('textarea').focus();
    await recordTypedKeys(a);
    return await typeAndWatch(a, b);
  } finally {
    await Promise.all(browsers.map((browser) => browser.close()));
    await relay.close();
  }
}

function directLatencies() {
  const one = new Y.Doc();
  const two = new Y.Doc();
  one.on('update', (update) => Y.applyUpdate(two, update));
  const text = one.getText('t');
  const copy = two.getText('t');
  const latencies = [];
  let started = 0;
  copy.observe(() => latencies.push(performance.now() - started));
  for (let i = 0; i < KEYSTROKES; i += 1) {
    started = performance.now();
    text.insert(text.length, 'x');
  }
  return latencies;
}

function connect(base, doc, token) {
  return new WebsocketProvider(base.replace(/^http/, 'ws').replace(/\/$/, ''), 'orvanne', doc, { params: { token }, WebSocketPolyfill: WebSocket, disableBc: true });
}

/** Resolves once `holds(doc)` is true: now, or after one of the document's transactions. */
function whenHolds(doc, holds) {
  if (holds(doc)) return Promise.resolve();
  return new Promise((resolve) => {
    const check = () => {
      if (!holds(doc)) return;
      doc.off('afterTransaction', check);
      resolve();
    };
    doc.on('afterTransaction', check);
  });
}

async function catchUp(served) {
  const source = new Y.Doc();
  source.transact(() => {
    const notes = source.getMap('notes');
    const contents = source.getMap('contents');
    for (let i = 0; i < NOTES; i += 1) {
      const note = new Y.Map();
      note.set('id', `n${i}`);
      note.set('title', `Note ${i}`);
      notes.set(`n${i}`, note);
      contents.set(`n${i}`, new Y.Text(`# Note ${i}\n\n${'Un paragraphe de texte. '.repeat(20)}`));
    }
  });
  const writer = connect(served.url, source, await desktopToken(served.url));
  await whenSynced(writer);
  const holder = new Y.Doc();
  const reader = connect(served.url, holder, await desktopToken(served.url));
  await whenSynced(reader);
  // The writer counts as synced once it has the relay's state, maybe before the relay has all of its
  // own. Its notes came in one transaction, so the reader holds them all once it holds the last
  // changed one (the room also keeps the pages' notes of the first measure).
  const last = `n${(CHANGED - 1) * 97}`;
  await whenHolds(holder, (doc) => doc.getMap('contents').has(last));
  reader.disconnect();
  source.transact(() => {
    for (let i = 0; i < CHANGED; i += 1) source.getMap('contents').get(`n${i * 97}`).insert(0, 'modifié ');
  });
  const started = performance.now();
  const done = whenHolds(holder, (doc) => doc.getMap('contents').get(last)?.toString().startsWith('modifié ') === true);
  reader.connect();
  await done;
  const ms = performance.now() - started;
  writer.destroy();
  reader.destroy();
  // Each provider's awareness keeps its timer until its document is destroyed.
  source.destroy();
  holder.destroy();
  return ms;
}

const served = await startServerProcess();
try {
  const relay = await keystrokeLatencies(served.url);
  const bare = await bareSocketLatencies();
  const direct = directLatencies();
  console.log(`keystroke to visible, ${KEYSTROKES} keystrokes (median / p99)`);
  console.log(`  through the relay, two pages        ${fixed(median(relay))} / ${fixed(percentile(relay, 99))}`);
  console.log(`  bare WebSocket relay, two pages     ${fixed(median(bare))} / ${fixed(percentile(bare, 99))}`);
  console.log(`  direct, two yjs documents           ${fixed(median(direct))} / ${fixed(percentile(direct, 99))}`);
  console.log(`  ratio of medians to the bare pages  ${ratio(median(relay), median(bare))}`);
  const ms = await catchUp(served);
  console.log(`catch-up of a device holding ${NOTES} notes after reconnecting (${CHANGED} notes changed meanwhile): ${fixed(ms)}`);
} finally {
  await served.close();
}
