import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../../scripts/server/server.js';
import { DIST, launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { focusEditorEnd, openNewNote } from './support/note-editor.js';
import { noteText, startSyncPeer, whenDoc } from './support/sync-peer.js';

const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const TITLE = 'Note partagée';

const editor = (page) => page.locator('.editor-host .cm-content');

/** The open editor's lines as the user reads them, other devices' carets left out. */
function shownText() {
  const lines = [...document.querySelectorAll('.editor-host .cm-content .cm-line')].map((line) => {
    const copy = line.cloneNode(true);
    for (const caret of copy.querySelectorAll('.cm-ySelectionCaret')) caret.remove();
    return copy.textContent;
  });
  return lines.join('\n');
}

/** Waits until the open editor shows exactly `text` (one line of plain words). */
async function editorShows(page, text) {
  try {
    await page.waitForFunction(`(${shownText})() === ${JSON.stringify(text)}`, undefined, { timeout: 10_000 });
  } catch (err) {
    const shown = await page.evaluate(shownText);
    throw new Error(`the editor shows ${JSON.stringify(shown)}, not ${JSON.stringify(text)}`, { cause: err });
  }
}

async function openPage(browser, url, { name, account } = {}) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err));
  if (name) await page.addInitScript((n) => localStorage.setItem('orvanne.user', n), name);
  await page.goto(url);
  if (account) {
    await page.getByLabel("Nom d'utilisateur").fill(account.username);
    await page.getByLabel('Mot de passe').fill(account.password);
    await page.getByRole('button', { name: 'Se connecter' }).click();
  }
  await page.locator('.app').waitFor();
  await page.locator('.sidebar .sync-dot.connected').waitFor();
  return { page, errors };
}

async function openExisting(page, title) {
  await selectView(page, 'Notes');
  await sidebarNote(page, title).first().click();
  await editor(page).waitFor();
}

describe('live sync through the local relay', () => {
  let browsers = [];
  before(async () => {
    browsers = await Promise.all([launchBrowser(), launchBrowser()]);
  });
  after(() => Promise.all(browsers.map((b) => b.close())));

  it('two browsers and a Node device exchange edits both ways and see each other\'s names and colours', async () => {
    const served = await startServer({ root: DIST, port: 0, account: ACCOUNT });
    const base = served.url;
    const peer = await startSyncPeer(base, { account: ACCOUNT });
    try {
      const a = await openPage(browsers[0], base, { name: 'abc', account: ACCOUNT });
      const b = await openPage(browsers[1], base, { name: 'Bruno', account: ACCOUNT });

      await openNewNote(a.page, TITLE);
      await focusEditorEnd(a.page);
      await a.page.keyboard.type('depuis A');
      const text = await whenDoc(peer.doc, () => {
        const t = noteText(peer.doc, TITLE);
        return t && t.toString() === 'depuis A' ? t : null;
      });

      await openExisting(b.page, TITLE);
      await editorShows(b.page, 'depuis A');
      await focusEditorEnd(b.page);
      await b.page.keyboard.type(' et B');
      await editorShows(a.page, 'depuis A et B');
      await whenDoc(peer.doc, () => (text.toString() === 'depuis A et B' ? true : null));

      text.insert(0, 'Node: ');
      await editorShows(a.page, 'Node: depuis A et B');
      await editorShows(b.page, 'Node: depuis A et B');

      // Presence: each device publishes its display name and the colour of that name.
      const namesSeen = () => [...peer.awareness.getStates().values()].map((s) => s.user).filter(Boolean);
      await new Promise((resolve) => {
        const check = () => {
          const names = namesSeen().map((u) => u.name);
          if (names.includes('abc') && names.includes('Bruno')) {
            peer.awareness.off('change', check);
            resolve();
          }
        };
        peer.awareness.on('change', check);
        check();
      });
      const byName = Object.fromEntries(namesSeen().map((u) => [u.name, u.color]));
      assert.equal(byName.abc, '#4c8cff');
      assert.ok(['#4c8cff', '#9b8cff', '#3e8e5a', '#d9a441', '#62c3d6', '#e0637c'].includes(byName.Bruno));

      // B's caret shows in A's editor with B's name; a hostile record shows as a plain default.
      await a.page.locator('.cm-ySelectionInfo', { hasText: 'Bruno' }).waitFor({ state: 'attached' });
      const { createRelativePositionFromTypeIndex } = await import('yjs');
      peer.awareness.setLocalState({
        user: { name: { toString: 'x' }, color: 'red; background-image: url(http://127.0.0.1:9/)' },
        cursor: { anchor: createRelativePositionFromTypeIndex(text, 2), head: createRelativePositionFromTypeIndex(text, 2) },
      });
      const caret = a.page.locator('.cm-ySelectionCaret', { hasText: 'Anonyme' });
      await caret.waitFor({ state: 'attached' });
      assert.equal(await caret.getAttribute('style'), 'background-color: #4c8cff; border-color: #4c8cff');
      assert.deepEqual([...a.errors, ...b.errors], []);
      await Promise.all([a.page.close(), b.page.close()]);
    } finally {
      peer.close();
      await served.close();
    }
  });

  it('keeps the edits made while the server was down and sends them when it is back, the editor\'s collaborators included', async () => {
    let served = await startServer({ root: DIST, port: 0 });
    const { port, url: base } = served;
    const peer = await startSyncPeer(base);
    try {
      const a = await openPage(browsers[0], base, { name: 'abc' });
      await openNewNote(a.page, TITLE);
      await focusEditorEnd(a.page);
      await a.page.keyboard.type('avant');
      const text = await whenDoc(peer.doc, () => {
        const t = noteText(peer.doc, TITLE);
        return t && t.toString() === 'avant' ? t : null;
      });

      await served.close();
      peer.close();
      await a.page.locator('.sidebar .sync-dot.disconnected').waitFor();
      await focusEditorEnd(a.page);
      await a.page.keyboard.type(' hors ligne');
      text.insert(0, 'Node ');

      served = await startServer({ root: DIST, port });
      const again = await startSyncPeer(base, { doc: peer.doc });
      try {
        await a.page.locator('.sidebar .sync-dot.connected').waitFor();
        await editorShows(a.page, 'Node avant hors ligne');
        await whenDoc(again.doc, () => (text.toString() === 'Node avant hors ligne' ? true : null));
        // The editor opened before this connection shows the other device's caret.
        const { createRelativePositionFromTypeIndex } = await import('yjs');
        const at = createRelativePositionFromTypeIndex(text, 4);
        again.awareness.setLocalState({ user: { name: 'Nœud', color: '#e0637c' }, cursor: { anchor: at, head: at } });
        await a.page.locator('.cm-ySelectionInfo', { hasText: 'Nœud' }).waitFor({ state: 'attached' });
      } finally {
        again.close();
      }
      assert.deepEqual(a.errors, []);
      await a.page.close();
    } finally {
      peer.close();
      await served.close();
    }
  });

  it('ends with the same text on both sides after a random run of edits and disconnections', async () => {
    const served = await startServer({ root: DIST, port: 0 });
    const peer = await startSyncPeer(served.url);
    // The same run on every machine unless SYNC_SEED asks for another.
    const seed = Number(process.env.SYNC_SEED ?? 2026);
    let state = seed;
    const random = () => {
      state = (state * 1103515245 + 12345) % 2147483648;
      return state / 2147483648;
    };
    const word = () => Array.from({ length: 1 + Math.floor(random() * 5) }, () => 'abcdefghij'[Math.floor(random() * 10)]).join('');
    try {
      const a = await openPage(browsers[0], served.url);
      await openNewNote(a.page, TITLE);
      const text = await whenDoc(peer.doc, () => noteText(peer.doc, TITLE));
      let peerOnline = true;
      for (let step = 0; step < 40; step += 1) {
        const roll = random();
        if (roll < 0.4) {
          await focusEditorEnd(a.page);
          await a.page.keyboard.type(` ${word()}`);
        } else if (roll < 0.8) {
          text.insert(Math.floor(random() * (text.length + 1)), word());
        } else if (peerOnline) {
          peer.provider.disconnect();
          peerOnline = false;
        } else {
          peer.provider.connect();
          peerOnline = true;
        }
      }
      if (!peerOnline) peer.provider.connect();
      // Both sides settle on the same text, whichever of them had the last word.
      let shown = '';
      for (;;) {
        shown = await a.page.evaluate(shownText);
        if (shown === text.toString()) break;
        await new Promise((resolve) => {
          const done = () => {
            peer.doc.off('afterTransaction', done);
            clearTimeout(timer);
            resolve();
          };
          // Wakes on the next change of the Node side, or after a short poll of the page.
          const timer = setTimeout(done, 100);
          peer.doc.on('afterTransaction', done);
        });
      }
      assert.equal(shown, text.toString(), `seed ${seed}`);
      assert.deepEqual(a.errors, []);
      await a.page.close();
    } finally {
      peer.close();
      await served.close();
    }
  });
});
