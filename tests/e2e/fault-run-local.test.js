// A seeded fault run on the devices themselves, through the real local server with an account: two
// Chromium profiles and a Node yjs device. (1) The browser is killed with SIGKILL shortly after a
// burst of relayed updates and the user's own words, then started again on the same profile: the
// burst and the words must be on its disk. (2) Both pages and the Node device type words at one
// place at once: every word must come out whole, and all three end with the same text. Prints the
// edits made, the edits lost and the time to converge; fails on any loss. SEED=<n> replays a run.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from '../../scripts/server/server.js';
import { DIST } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { focusEditorEnd, openNewNote } from './support/note-editor.js';
import { noteText, startSyncPeer, whenDoc } from './support/sync-peer.js';
import { crashableBrowser, laggingAuthor, markerWords, missingWords, seededRandom, signIn, storedNoteText, storedWorkspace } from './support/fault-local.js';

const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const SEED = Number(process.env.SEED ?? Date.now() % 100000);
const BURST = 650;
// How long after the burst and the user's words the browser is killed: the moment a crash can hit.
const CRASH_AFTER_MS = 400;
const KEY_DELAY_MS = 15;
// How late the Node device learns of the pages' keys while it types with them.
const PEER_LAG_MS = 120;

const report = (scenario, { made, lost, convergeMs }) =>
  console.log(`fault run (seed ${SEED}), ${scenario}: ${made} edits made, ${lost} lost, converged in ${Math.round(convergeMs)} ms`);

/** A page of `context` on the app at `base`, signed in with the account. */
async function signedInPage(context, base) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (err) => errors.push(err));
  await page.goto(base);
  await signIn(page, ACCOUNT);
  return { page, errors };
}

async function openExisting(page, title) {
  await selectView(page, 'Notes');
  await sidebarNote(page, title).first().click();
  await page.locator('.editor-host .cm-content').waitFor();
}

/** Resolves once the peer's note titled `title` satisfies `ok` (checked after every change). */
const peerNote = (peer, title, ok) =>
  whenDoc(peer.doc, () => {
    const text = noteText(peer.doc, title);
    return text && ok(text.toString()) ? text : null;
  });

describe(`fault run on the devices (seed ${SEED})`, () => {
  let served;
  let devices = [];
  before(async () => {
    served = await startServer({ root: DIST, port: 0, account: ACCOUNT });
    devices = await Promise.all([crashableBrowser(), crashableBrowser()]);
    await Promise.all(devices.map((device) => device.start()));
  });
  after(async () => {
    await Promise.all(devices.map((device) => device.remove()));
    await served?.close();
  });

  it('keeps on disk a burst of remote updates and the words typed after it when the browser is killed', { timeout: 180_000 }, async () => {
    const random = seededRandom(SEED);
    const title = 'Rafale avant la panne';
    const own = markerWords(random, 'moi', 4);
    const burst = markerWords(random, 'rafale', BURST);
    const [device] = devices;
    const peer = await startSyncPeer(served.url, { account: ACCOUNT });
    try {
      const { page } = await signedInPage(device.context, served.url);
      await openNewNote(page, title);
      await focusEditorEnd(page);
      await page.keyboard.type(`${own.slice(0, 2).join(' ')} `);
      const text = await peerNote(peer, title, (t) => t.includes(own[1]));

      // Each word on a line of its own just below the user's line, one update each.
      const lineEnd = text.toString().indexOf('\n');
      const at = lineEnd < 0 ? text.length : lineEnd;
      for (const word of burst) text.doc.transact(() => text.insert(at, `\n${word}`));
      await page.locator('.editor-host .cm-line', { hasText: burst[BURST - 1] }).waitFor({ timeout: 60_000 });
      await page.keyboard.type(`${own.slice(2).join(' ')} `);
      await page.locator('.editor-host .cm-line', { hasText: own[3] }).waitFor();
      await new Promise((resolve) => setTimeout(resolve, CRASH_AFTER_MS));
      await device.kill();

      const restarted = performance.now();
      const context = await device.start();
      const onDisk = storedNoteText(await storedWorkspace(context, served.url), title);
      const lost = missingWords(onDisk, [...own, ...burst]);

      const again = await signedInPage(context, served.url);
      await openExisting(again.page, title);
      await again.page.locator('.editor-host .cm-line', { hasText: own[3] }).waitFor();
      await again.page.locator('.editor-host .cm-line', { hasText: burst[BURST - 1] }).waitFor();
      await peerNote(peer, title, (t) => own.every((word) => t.includes(word)));
      report('kill -9 after a burst', { made: own.length + BURST, lost: lost.length, convergeMs: performance.now() - restarted });
      assert.deepEqual(lost, [], `missing from the disk after the crash: ${lost.slice(0, 10).join(', ')}${lost.length > 10 ? '…' : ''}`);
      assert.deepEqual(again.errors, []);
      await again.page.close();
    } finally {
      peer.close();
    }
  });

  it('keeps every word whole when both pages and the Node device type at one place at once', { timeout: 180_000 }, async () => {
    const random = seededRandom(SEED + 1);
    const title = 'Frappe au même endroit';
    const wordsA = markerWords(random, 'zxA', 12);
    const wordsB = markerWords(random, 'zxB', 12);
    const wordsPeer = markerWords(random, 'zxN', 16);
    const peer = await startSyncPeer(served.url, { account: ACCOUNT });
    const pages = [];
    try {
      const a = await signedInPage(devices[0].context, served.url);
      const b = await signedInPage(devices[1].context, served.url);
      pages.push(a.page, b.page);
      // The second profile is new: it starts on the welcome note, from which the note is made.
      await openNewNote(b.page, title);
      await focusEditorEnd(b.page);
      await b.page.keyboard.type('Début ');
      const text = await peerNote(peer, title, (t) => t === 'Début ');
      await openExisting(a.page, title);
      await a.page.locator('.editor-host .cm-line', { hasText: 'Début' }).waitFor();
      await Promise.all([focusEditorEnd(a.page), focusEditorEnd(b.page)]);

      // The Node device appends its words at the end on a slow link, with the lowest client id:
      // yjs puts its text first among insertions made at one place at once.
      const author = laggingAuthor(peer.doc, { lagMs: PEER_LAG_MS, clientID: 1 });
      const authorText = noteText(author.doc, title);
      const started = performance.now();
      let peerTyped = 0;
      const peerTyping = (async () => {
        for (const word of wordsPeer) {
          await new Promise((resolve) => setTimeout(resolve, 40 + Math.floor(random() * 80)));
          authorText.insert(authorText.length, `${word} `);
          peerTyped += 1;
        }
      })();
      await Promise.all([
        a.page.keyboard.type(wordsA.map((w) => `${w} `).join(''), { delay: KEY_DELAY_MS }),
        b.page.keyboard.type(wordsB.map((w) => `${w} `).join(''), { delay: KEY_DELAY_MS }),
        peerTyping,
      ]);
      const all = [...wordsA, ...wordsB, ...wordsPeer];
      // Converged: the Node device holds every character typed, and both pages show its text.
      const length = 'Début '.length + all.reduce((sum, word) => sum + word.length + 1, 0);
      await peerNote(peer, title, (t) => t.length === length);
      await whenAllShown(peer, title, [a.page, b.page]);
      const shown = noteText(peer.doc, title).toString();
      const torn = missingWords(shown, all);
      report('typing at one place', { made: all.length, lost: torn.length, convergeMs: performance.now() - started });
      author.stop();
      assert.equal(peerTyped, wordsPeer.length);
      assert.deepEqual(torn, [], `torn or lost words: ${torn.join(', ')} in ${JSON.stringify(shown)}`);
      assert.deepEqual([...a.errors, ...b.errors], []);
    } finally {
      await Promise.all(pages.map((page) => page.close()));
      peer.close();
    }
  });
});

/** The open editor's text as the user reads it, other devices' carets left out. */
function shownText() {
  return [...document.querySelectorAll('.editor-host .cm-content .cm-line')]
    .map((line) => {
      const copy = line.cloneNode(true);
      for (const caret of copy.querySelectorAll('.cm-ySelectionCaret')) caret.remove();
      return copy.textContent;
    })
    .join('\n');
}

/** Resolves once every page's editor shows the Node device's text of the note, and it has stopped changing. */
async function whenAllShown(peer, title, pages) {
  for (;;) {
    const expected = noteText(peer.doc, title).toString();
    const ok = await Promise.all(
      pages.map((page) =>
        page
          .waitForFunction(`(${shownText})() === ${JSON.stringify(expected)}`, undefined, { timeout: 10_000 })
          .then(() => true, () => false),
      ),
    );
    if (ok.every(Boolean) && noteText(peer.doc, title).toString() === expected) return;
    if (!ok.every(Boolean) && noteText(peer.doc, title).toString() === expected) {
      const shown = await Promise.all(pages.map((page) => page.evaluate(shownText)));
      throw new Error(`the pages show ${JSON.stringify(shown)}, the Node device ${JSON.stringify(expected)}`);
    }
  }
}
