// Seeded fault run of the session and the connection: two Chromium profiles and a Node device on
// the local server, through a WebSocket-only outage, a server restart and a sign-out with changes
// the server never got. Every typed marker must reach every device; each run prints its figures.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser } from './support/browser.js';
import {
  FAULT_ACCOUNT,
  holdsWithin,
  recordSyncDotTitles,
  reportRun,
  runSeed,
  seededRandom,
  shownEditorText,
  signInOnPage,
  startServerProcess,
} from './support/session-faults.js';
import { selectView, sidebarNote } from './support/frame.js';
import { focusEditorEnd, openNewNote } from './support/note-editor.js';
import { noteText, startSyncPeer, whenDoc } from './support/sync-peer.js';
import { startWebSocketGate } from './support/websocket-gate.js';

const SEED = runSeed(20261217);
const random = seededRandom(SEED);
console.log(`# fault-run-session seed ${SEED} (FAULT_SEED=${SEED} replays it)`);

/** How long the devices may take to converge once a fault has ended. */
const CONVERGE_MS = 30_000;
const SESSION_EXPIRED = 'Session expirée';
const KEY_DELAY_MS = 15;

describe('fault run: the session and the connection', () => {
  let browsers = [];
  const cleanups = [];

  before(async () => {
    browsers = await Promise.all([launchBrowser(), launchBrowser()]);
  });
  after(async () => {
    for (const cleanup of cleanups.reverse()) await cleanup().catch(() => {});
    await Promise.all(browsers.map((b) => b.close()));
  });

  /** A signed-in page of profile `index` on `url`, its sync dot's titles recorded. */
  async function signedInPage(index, url) {
    const page = await browsers[index].context.newPage();
    const errors = [];
    page.on('pageerror', (err) => errors.push(err));
    await page.addInitScript(recordSyncDotTitles);
    await page.goto(url);
    await signInOnPage(page);
    await page.locator('.app').waitFor();
    await page.locator('.sidebar .sync-dot.connected').waitFor();
    cleanups.push(() => page.close());
    return { page, errors };
  }

  /**
   * The server as its own process behind the WebSocket gate, two signed-in pages and a Node device,
   * all on one new note titled `title` that A created and B opened.
   */
  async function session(title) {
    const server = await startServerProcess();
    cleanups.push(() => server.kill());
    const gate = await startWebSocketGate(server.url);
    cleanups.push(() => gate.close());
    const peer = await startSyncPeer(server.url, { account: FAULT_ACCOUNT });
    cleanups.push(async () => peer.close());
    const a = await signedInPage(0, gate.url);
    const b = await signedInPage(1, gate.url);
    await openNewNote(a.page, title);
    const text = await whenDoc(peer.doc, () => noteText(peer.doc, title));
    await selectView(b.page, 'Notes');
    await sidebarNote(b.page, title).first().click();
    await b.page.locator('.editor-host .cm-content').waitFor();
    return { server, gate, peer, a, b, text: () => noteText(peer.doc, title) ?? text };
  }

  /** Types `count` markers of `prefix` at the end of the open note of `page`; returns them. */
  async function typeMarkers(page, prefix, count) {
    const words = Array.from({ length: count }, () => random.marker(prefix));
    await focusEditorEnd(page);
    for (const word of words) await page.keyboard.type(` ${word}`, { delay: KEY_DELAY_MS });
    return words;
  }

  /** Waits until every device holds every marker; resolves with the time taken and the lost ones. */
  async function converge({ text, pages }, markers) {
    const started = Date.now();
    const missing = async () => {
      const held = [text().toString(), ...(await Promise.all(pages.map((p) => p.evaluate(shownEditorText))))];
      return markers.filter((word) => held.some((t) => !t.includes(word)));
    };
    const done = await holdsWithin(async () => (await missing()).length === 0, CONVERGE_MS);
    return { convergedMs: done ? Date.now() - started : null, lost: await missing() };
  }

  const offline = (page) => page.locator('.sidebar .sync-dot.disconnected').waitFor();
  const dotTitles = (page) => page.evaluate(() => window.syncDotTitles);

  it('a WebSocket-only outage of a few seconds: both pages keep trying, say no false session end, and converge', async () => {
    const run = await session('Panne des sockets');
    const outageMs = random.between(3000, 8000);
    run.gate.refuse();
    await Promise.all([offline(run.a.page), offline(run.b.page)]);
    const outageEnds = Date.now() + outageMs;
    const markers = [...(await typeMarkers(run.a.page, 'a', 3)), ...(await typeMarkers(run.b.page, 'b', 3))];
    // HTTP answers throughout: each page checks its session twice while the sockets stay refused.
    await holdsWithin(() => Date.now() >= outageEnds && run.gate.refused >= 12, outageMs + 30_000);
    run.gate.pass();
    const result = await converge({ ...run, pages: [run.a.page, run.b.page] }, markers);
    reportRun('WebSocket-only outage', { seed: SEED, made: markers.length, ...result });
    const falseEnds = [...(await dotTitles(run.a.page)), ...(await dotTitles(run.b.page))].filter((t) => t.includes(SESSION_EXPIRED));
    assert.deepEqual({ lost: result.lost, falseEnds }, { lost: [], falseEnds: [] });
    assert.deepEqual([...run.a.errors, ...run.b.errors], []);
  });

  it('a server restart that forgets every session: the sign-in shows over the workspace, and after it every offline edit arrives', async () => {
    const run = await session('Redémarrage du serveur');
    await run.server.kill();
    await Promise.all([offline(run.a.page), offline(run.b.page)]);
    const markers = [...(await typeMarkers(run.a.page, 'a', random.between(2, 4))), ...(await typeMarkers(run.b.page, 'b', random.between(2, 4)))];
    const restarted = await startServerProcess({ port: run.server.port });
    cleanups.push(() => restarted.kill());
    const restartedAt = Date.now();
    const signInShown = [];
    for (const { page } of [run.a, run.b]) {
      const overlay = page.locator('.login-overlay');
      const shown = await holdsWithin(() => overlay.isVisible(), 20_000);
      // The workspace stays mounted under it, with the offline edits.
      signInShown.push(shown && (await page.locator('.app').count()) === 1);
      if (!shown) continue;
      await signInOnPage(page, FAULT_ACCOUNT, overlay);
      await overlay.waitFor({ state: 'detached' });
    }
    await run.peer.connect();
    const result = await converge({ ...run, pages: [run.a.page, run.b.page] }, markers);
    // Counted from the restart: the sign-in over the workspace and the user's sign-in included.
    const sinceRestart = result.convergedMs === null ? null : Date.now() - restartedAt;
    reportRun('server restart', { seed: SEED, made: markers.length, lost: result.lost, convergedMs: sinceRestart });
    assert.deepEqual({ signInShown, lost: result.lost }, { signInShown: [true, true], lost: [] });
    assert.deepEqual([...run.a.errors, ...run.b.errors], []);
  });

  it('signing out with changes the server never got: asked first, cancelling keeps them, and they arrive', async () => {
    const run = await session('Déconnexion hors ligne');
    run.gate.refuse();
    await offline(run.a.page);
    const markers = await typeMarkers(run.a.page, 'a', 3);
    const page = run.a.page;
    await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Se déconnecter' }).click();
    const question = page.getByRole('dialog').filter({ hasText: "n'existent que sur cet appareil" });
    const asked = await holdsWithin(() => question.isVisible(), 15_000);
    if (asked) {
      assert.equal(await question.locator('button.danger-btn').count(), 1);
      await question.getByRole('button', { name: 'Annuler' }).click();
      await question.waitFor({ state: 'detached' });
      assert.equal(await page.locator('.app').count(), 1);
    }
    run.gate.pass();
    const pages = asked ? [page, run.b.page] : [run.b.page];
    const result = await converge({ ...run, pages }, markers);
    reportRun('sign-out with unsent changes', { seed: SEED, made: markers.length, ...result });
    assert.ok(asked, 'the sign-out asks before deleting changes the server never got');
    assert.deepEqual(result.lost, []);

    // Everything delivered: the sign-out asks nothing and ends on the sign-in page.
    await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Se déconnecter' }).click();
    await page.locator('.login-page .login-form').waitFor();
    assert.equal(await page.locator('.app').count(), 0);
    assert.deepEqual([...run.a.errors, ...run.b.errors], []);
  });
});
