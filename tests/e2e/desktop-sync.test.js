// Sync inside the desktop program: its login over HTTP to the local server, the connection
// through the relay to a second device in Node, and the text of every failed login.
import assert from 'node:assert/strict';
import http from 'node:http';
import { after, before, describe, test } from 'node:test';
import * as Y from 'yjs';
import { answerPreflight, corsHeaders } from '../../scripts/server/cors.js';
import { freePort, missingTools, startDesktop, stopDesktop } from './support/desktop-session.js';
import { startSyncPeer, whenDoc } from './support/sync-peer.js';
import { startWebSocketGate } from './support/websocket-gate.js';

const missing = missingTools();
if (missing) console.log(`# desktop sync tests skipped: ${missing}`);

const ACCOUNT = { username: 'ana', password: 'mot de passe 1' };
const OFFLINE = 'Hors ligne (les modifications seront synchronisées)';
const SYNC_TIMEOUT_MS = 20_000;

/** A login route giving one fixed answer, reachable from the program's origin like the real server. */
async function startFixedLogin(status, body) {
  const server = http.createServer((req, res) => {
    if (req.method === 'OPTIONS') return answerPreflight(req, res);
    req.resume();
    req.on('end', () => {
      const text = body === undefined ? '' : JSON.stringify(body);
      res.writeHead(status, { ...corsHeaders(req), 'Content-Type': 'application/json' }).end(text);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((resolve) => server.close(resolve)) };
}

describe('desktop program syncing with the local server', { skip: missing ?? false }, () => {
  let xvfb;
  let home;
  let driver;
  let app;
  let served;

  before(async () => {
    ({ served, xvfb, home, driver, app } = await startDesktop({ server: { account: ACCOUNT } }));
  });

  after(() => stopDesktop({ app, driver, xvfb, home, served }));

  /** Stores the settings and the password as the settings dialog will, then starts the page again. */
  async function applyAtStart(url, { username = ACCOUNT.username, password = ACCOUNT.password } = {}) {
    const written = password === '' ? await app.invoke('delete_secret', { name: 'sync-password' }) : await app.invoke('set_secret', { name: 'sync-password', value: password });
    assert.equal(written.ok, true, written.error);
    await app.execute('localStorage.setItem("orvanne.sync", arguments[0]); location.reload();', [JSON.stringify({ enabled: true, url, username })]);
    await app.waitFor(async () => (await app.find('.sidebar .sync-dot')).length === 1, 'the sidebar', SYNC_TIMEOUT_MS);
  }

  const dotTitle = () => app.execute('return document.querySelector(".sidebar .sync-dot")?.title ?? null');

  test('logs in over HTTP, connects, and exchanges edits with a device in Node', async () => {
    const peer = await startSyncPeer(served.url, { account: ACCOUNT });
    try {
      await applyAtStart(served.url.replace(/\/$/, ''));
      await app.waitFor(async () => (await dotTitle()) === 'Synchronisé', 'the connection', SYNC_TIMEOUT_MS);

      const notes = peer.doc.getMap('notes');
      const countBefore = notes.size;
      const [button] = await app.find('.sidebar button[aria-label="Nouvelle note"]');
      await app.click(button);
      const id = await whenDoc(peer.doc, () => {
        for (const [key, note] of notes) if (note instanceof Y.Map && note.get('title') === 'Nouvelle note') return key;
        return null;
      });
      assert.ok(notes.size > countBefore);

      notes.get(id).set('title', 'Renommée depuis Node');
      await app.waitFor(async () => (await app.find('.sidebar .tree-item.note[title="Renommée depuis Node"]')).length === 1, 'the rename from Node', SYNC_TIMEOUT_MS);
    } finally {
      peer.close();
    }
  });

  test('keeps trying through a WebSocket-only outage and sends the note made meanwhile', async () => {
    const gate = await startWebSocketGate(served.url);
    const peer = await startSyncPeer(served.url, { account: ACCOUNT });
    try {
      await applyAtStart(gate.url);
      await app.waitFor(async () => (await dotTitle()) === 'Synchronisé', 'the connection', SYNC_TIMEOUT_MS);
      const notes = peer.doc.getMap('notes');
      await app.waitFor(async () => notes.size > 0, 'the workspace on the Node device', SYNC_TIMEOUT_MS);
      const countBefore = notes.size;
      gate.refuse();
      await app.waitFor(async () => (await dotTitle())?.startsWith(OFFLINE), 'the offline status', SYNC_TIMEOUT_MS);
      const [button] = await app.find('.sidebar button[aria-label="Nouvelle note"]');
      await app.click(button);
      // HTTP answers throughout: the program signs in again twice while the socket stays refused.
      await app.waitFor(async () => gate.refused >= 6, 'two rounds of refused sockets', 40_000);
      gate.pass();
      await app.waitFor(async () => (await dotTitle()) === 'Synchronisé', 'the connection once sockets pass', SYNC_TIMEOUT_MS);
      await whenDoc(peer.doc, () => (notes.size > countBefore ? true : null));
    } finally {
      peer.close();
      await gate.close();
    }
  });

  const failures = [
    ['a wrong password (401)', async () => ({ url: served.url.replace(/\/$/, ''), password: 'faux' }), 'Identifiants incorrects.'],
    ['a 403 with its reason', () => startFixedLogin(403, { error: 'Compte suspendu' }), 'Compte suspendu'],
    ['a 403 without body', () => startFixedLogin(403), 'Connexions désactivées sur le serveur.'],
    ['a 429', () => startFixedLogin(429, { error: 'ignoré' }), 'Trop de tentatives, réessayez dans quelques minutes.'],
    ['a 500', () => startFixedLogin(500), 'Échec de connexion (500).'],
    ['a success without token', () => startFixedLogin(200, { token: { value: 'x' } }), 'Échec de connexion (200).'],
    ['a closed port', async () => ({ url: `http://127.0.0.1:${await freePort()}` }), "Serveur injoignable. Vérifiez l'adresse et votre connexion."],
  ];
  for (const [name, start, text] of failures) {
    test(`shows "${text}" after ${name}`, async () => {
      const target = await start();
      try {
        await applyAtStart(target.url, target);
        await app.waitFor(async () => (await dotTitle()) === `${OFFLINE} — ${text}`, `the text "${text}"`, SYNC_TIMEOUT_MS);
      } finally {
        await target.close?.();
      }
    });
  }

  test('shows only that it is offline, with no text, when no password is stored', async () => {
    await applyAtStart(served.url.replace(/\/$/, ''), { password: '' });
    await app.waitFor(async () => (await dotTitle()) === OFFLINE, 'the offline dot', SYNC_TIMEOUT_MS);
  });
});
