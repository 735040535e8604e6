// Fault runs on the device itself: a Chromium of this test's own, on a profile that outlives it,
// that can be killed like a crashed program and started again on the same profile; what its
// IndexedDB holds on disk afterwards; seeded words to type and find again.
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import * as Y from 'yjs';
import { CHROMIUM, CHROMIUM_FLAGS } from './browser.js';
import { noteText } from './sync-peer.js';

const WORKSPACE_DB = 'orvanne-notes-workspace';

/** Resolves with the DevTools address that a starting Chromium prints. */
async function devtoolsAddress(child) {
  let output = '';
  for await (const chunk of child.stderr) {
    output += chunk;
    const found = output.match(/DevTools listening on (ws:\/\/\S+)/);
    if (found) {
      child.stderr.resume();
      return found[1];
    }
  }
  throw new Error(`Chromium did not start: ${output.slice(-500)}`);
}

/**
 * A headless Chromium on a profile folder of its own. `start()` launches it (again, on the same
 * profile), `kill()` ends its process group with SIGKILL, `remove()` kills it and deletes the profile.
 */
export async function crashableBrowser() {
  const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-fault-'));
  let child = null;
  let browser = null;
  const device = {
    profile,
    context: null,
    async start() {
      child = spawn(CHROMIUM, [...CHROMIUM_FLAGS, '--headless=new', `--user-data-dir=${profile}`, '--remote-debugging-port=0', '--window-size=1280,800', 'about:blank'], {
        detached: true,
        stdio: ['ignore', 'ignore', 'pipe'],
      });
      browser = await chromium.connectOverCDP(await devtoolsAddress(child));
      [device.context] = browser.contexts();
      return device.context;
    },
    async kill() {
      if (!child) return;
      const exited = child.exitCode === null ? once(child, 'exit') : Promise.resolve();
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        // Already gone.
      }
      await exited;
      child = null;
      browser = null;
      device.context = null;
    },
    async remove() {
      await device.kill();
      await fs.rm(profile, { recursive: true, force: true });
    },
  };
  return device;
}

/**
 * The workspace records that the profile's IndexedDB holds for the origin `base`, read by a blank
 * page of that origin (the application does not run), applied to a fresh document.
 */
export async function storedWorkspace(context, base) {
  const page = await context.newPage();
  const blank = new URL('/lecture-du-disque', base).href;
  await page.route(blank, (route) => route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>lecture</title>' }));
  await page.goto(blank);
  const records = await page.evaluate(
    (name) =>
      new Promise((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onerror = () => reject(request.error);
        request.onsuccess = () => {
          const db = request.result;
          if (!db.objectStoreNames.contains('updates')) {
            db.close();
            resolve([]);
            return;
          }
          const all = db.transaction('updates', 'readonly').objectStore('updates').getAll();
          all.onsuccess = () => {
            db.close();
            resolve(all.result.map((record) => (record instanceof Uint8Array ? Array.from(record) : null)));
          };
        };
      }),
    WORKSPACE_DB,
  );
  await page.close();
  const doc = new Y.Doc();
  for (const record of records) {
    if (!record) continue;
    try {
      Y.applyUpdate(doc, Uint8Array.from(record));
    } catch {
      // A damaged record: the page would pass over it too.
    }
  }
  return doc;
}

/** The text of the note titled `title` in `doc`, or '' when it has none. */
export const storedNoteText = (doc, title) => noteText(doc, title)?.toString() ?? '';

/** A seeded generator of numbers in [0, 1). */
export function seededRandom(seed) {
  let state = seed % 2147483648;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

/** `count` distinct words beginning with `prefix`, made of letters and digits drawn from `random`. */
export function markerWords(random, prefix, count) {
  const letters = 'abcdefghjkmnpqrstuvwxyz0123456789';
  return Array.from({ length: count }, (_, i) => {
    let word = `${prefix}${i}`;
    for (let k = 0; k < 4; k += 1) word += letters[Math.floor(random() * letters.length)];
    return word;
  });
}

/** The words of `words` that `text` does not hold whole. */
export const missingWords = (text, words) => words.filter((word) => !text.includes(word));

/** Signs the page in at the sign-in gate with `account`, unless already signed in, and waits for the connected dot. */
export async function signIn(page, account) {
  const name = page.getByLabel("Nom d'utilisateur");
  await page.locator('.app').or(name).first().waitFor();
  if (!(await name.isVisible())) {
    await page.locator('.sidebar .sync-dot.connected').waitFor();
    return;
  }
  await name.fill(account.username);
  await page.getByLabel('Mot de passe').fill(account.password);
  await page.getByRole('button', { name: 'Se connecter' }).click();
  await page.locator('.app').waitFor();
  await page.locator('.sidebar .sync-dot.connected').waitFor();
}

/**
 * A document that writes into `doc` at once but learns of `doc`'s other changes only `lagMs` later,
 * as a device on a slow link does: what it inserts at a place is concurrent with what others typed
 * there meanwhile. `clientID` is its yjs client id. `stop()` ends the link.
 */
export function laggingAuthor(doc, { lagMs, clientID }) {
  const author = new Y.Doc();
  author.clientID = clientID;
  Y.applyUpdate(author, Y.encodeStateAsUpdate(doc));
  const timers = new Set();
  const inbound = (update, origin) => {
    if (origin === author) return;
    const timer = setTimeout(() => {
      timers.delete(timer);
      Y.applyUpdate(author, update, doc);
    }, lagMs);
    timers.add(timer);
  };
  const outbound = (update, origin) => {
    if (origin !== doc) Y.applyUpdate(doc, update, author);
  };
  doc.on('update', inbound);
  author.on('update', outbound);
  return {
    doc: author,
    stop() {
      doc.off('update', inbound);
      author.off('update', outbound);
      for (const timer of timers) clearTimeout(timer);
      author.destroy();
    },
  };
}
