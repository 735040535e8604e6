// The page's local server with real peers: HTTP clients, raw WebSockets and yjs documents
// synchronised through its relay by y-websocket's provider.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { startServer } from '../../scripts/server/server.js';
import { missingTools, startDesktop, stopDesktop } from './support/desktop-session.js';

const ACCOUNT = { username: 'ana', password: 'correct horse' };
const DESKTOP_ORIGIN = 'orvanne://localhost';
const INDEX = '<!doctype html><title>page</title>';
const SECRET = 'outside the root';

/** One HTTP request with full control of path and headers; resolves with status, headers and text. */
function request(port, target, { method = 'GET', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, text: Buffer.concat(chunks).toString('utf8') }));
    });
    req.on('error', reject);
    req.end(body);
  });
}

function json(response) {
  return JSON.parse(response.text);
}

function postJson(port, target, value, headers = {}) {
  return request(port, target, { method: 'POST', headers: { 'Content-Type': 'application/json', ...headers }, body: JSON.stringify(value) });
}

/** The cookie pair ("name=value") that an answer sets, or null. */
function cookieOf(response) {
  const set = response.headers['set-cookie']?.[0];
  return set ? set.split(';')[0] : null;
}

async function pageLogin(port, credentials = ACCOUNT) {
  const response = await postJson(port, '/auth/login', credentials);
  assert.equal(response.status, 200, response.text);
  return { cookie: cookieOf(response), csrf: json(response).csrf };
}

async function desktopLogin(port, credentials = ACCOUNT) {
  const response = await postJson(port, '/auth/login', { ...credentials, client: 'desktop' });
  assert.equal(response.status, 200, response.text);
  return json(response).token;
}

/** Opens a raw socket on the room; resolves with { status } when refused or { ws } when open. */
function openSocket(port, { target = '/orvanne', headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const ws = new WebSocket(`ws://127.0.0.1:${port}${target}`, { headers });
    ws.on('unexpected-response', (_req, res) => {
      resolve({ status: res.statusCode });
      res.resume();
      ws.terminate();
    });
    ws.on('open', () => resolve({ ws }));
    ws.on('error', (err) => {
      if (!/Unexpected server response|closed before/.test(err.message)) reject(err);
    });
  });
}

/** Resolves once `check` holds, re-checking on each of the given [emitter, event] pairs. */
function eventually(check, sources, what) {
  return new Promise((resolve, reject) => {
    const listeners = [];
    const stop = () => listeners.forEach(([emitter, event, fn]) => emitter.off(event, fn));
    const timer = setTimeout(() => {
      stop();
      reject(new Error(`timed out waiting for ${what}`));
    }, 20_000);
    const test = () => {
      if (!check()) return;
      clearTimeout(timer);
      stop();
      resolve();
    };
    for (const [emitter, event] of sources) {
      emitter.on(event, test);
      listeners.push([emitter, event, test]);
    }
    test();
  });
}

/** A second device: a yjs document with y-websocket's provider, signed in with a token. */
async function connectDevice(port, credentials = ACCOUNT) {
  const doc = new Y.Doc();
  const provider = new WebsocketProvider(`ws://127.0.0.1:${port}`, 'orvanne', doc, {
    WebSocketPolyfill: WebSocket,
    params: { token: await desktopLogin(port, credentials) },
    disableBc: true,
  });
  // The server forgets its tokens when it restarts: a closed socket signs in again, and the
  // provider's next attempt uses the new token.
  provider.on('connection-close', () => {
    if (!provider.shouldConnect) return;
    postJson(port, '/auth/login', { ...credentials, client: 'desktop' })
      .then((response) => {
        if (response.status === 200) provider.params = { token: json(response).token };
      })
      .catch(() => {});
  });
  await eventually(() => provider.synced, [[provider, 'sync']], 'the first sync');
  return {
    doc,
    provider,
    text: doc.getText('note'),
    destroy() {
      provider.destroy();
      doc.destroy();
    },
  };
}

describe('local server', { concurrency: true }, () => {
  let dir;
  let root;
  before(async () => {
    dir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-server-'));
    root = path.join(dir, 'site');
    await fs.mkdir(path.join(root, 'assets'), { recursive: true });
    await fs.writeFile(path.join(root, 'index.html'), INDEX);
    await fs.writeFile(path.join(root, 'assets', 'app.js'), 'export {};');
    await fs.writeFile(path.join(root, 'favicon.svg'), '<svg/>');
    await fs.writeFile(path.join(dir, 'secret.txt'), SECRET);
  });
  after(() => fs.rm(dir, { recursive: true, force: true }));

  async function withServer(options, run) {
    const running = await startServer({ root, port: 0, ...options });
    try {
      await run(running.port, running);
    } finally {
      await running.close();
    }
  }

  it('serves the page files with their types and index.html for any other path', () =>
    withServer({}, async (port) => {
      const cases = [
        ['/', 'text/html; charset=utf-8', INDEX],
        ['/index.html', 'text/html; charset=utf-8', INDEX],
        ['/assets/app.js', 'text/javascript; charset=utf-8', 'export {};'],
        ['/favicon.svg', 'image/svg+xml', '<svg/>'],
        ['/notes/deep/link?x=1', 'text/html; charset=utf-8', INDEX],
        ['/assets/', 'text/html; charset=utf-8', INDEX],
      ];
      for (const [target, type, text] of cases) {
        const response = await request(port, target);
        assert.deepEqual([response.status, response.headers['content-type'], response.text], [200, type, text], target);
      }
      assert.equal((await request(port, '/', { method: 'DELETE' })).status, 405);
    }));

  it('never serves a file outside the root and refuses paths that cannot be read', () =>
    withServer({}, async (port) => {
      const escapes = ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/assets/..%2F..%2Fsecret.txt', '/%2e%2e%5csecret.txt', `/${'../'.repeat(8)}etc/hostname`];
      for (const target of escapes) {
        const response = await request(port, target);
        assert.notEqual(response.text, SECRET, target);
        assert.ok([200, 403].includes(response.status), `${target}: ${response.status}`);
        if (response.status === 200) assert.equal(response.text, INDEX, target);
      }
      for (const target of ['/%00', '/a%00.js', '/%E0%A4%A']) {
        assert.equal((await request(port, target)).status, 400, target);
      }
    }));

  it('without an account signs every visitor in and accepts any credentials', () =>
    withServer({}, async (port) => {
      const first = await request(port, '/auth/me');
      assert.equal(first.status, 200);
      const me = json(first);
      assert.equal(me.authenticated, true);
      assert.equal(me.loginEnabled, true);
      assert.match(me.csrf, /^[\w-]{40,}$/);
      const setCookie = first.headers['set-cookie'][0];
      assert.match(setCookie, /^orvanne_session=[\w-]{40,}; /);
      assert.match(setCookie, /; HttpOnly/);
      assert.match(setCookie, /; SameSite=Strict/);

      const again = await request(port, '/auth/me', { headers: { Cookie: cookieOf(first) } });
      assert.deepEqual(json(again), me, 'the same session answers with its own token');
      assert.equal(again.headers['set-cookie'], undefined);

      const token = await desktopLogin(port, { username: 'anyone', password: 'anything' });
      assert.match(token, /^[\w-]{40,}$/);
      assert.ok((await openSocket(port, { target: `/orvanne?token=${token}` })).ws);
    }));

  it('without an account opens no session for another site’s page, and a flood of sessions ends none in use', () =>
    withServer({}, async (port) => {
      const own = `http://127.0.0.1:${port}`;
      for (const headers of [{ 'Sec-Fetch-Site': 'cross-site' }, { 'Sec-Fetch-Site': 'same-site' }, { Origin: 'http://other.example' }]) {
        const me = await request(port, '/auth/me', { headers });
        assert.deepEqual([me.status, json(me)], [200, { authenticated: false, loginEnabled: true }], JSON.stringify(headers));
        assert.equal(me.headers['set-cookie'], undefined, JSON.stringify(headers));
      }
      const page = await request(port, '/auth/me', { headers: { 'Sec-Fetch-Site': 'same-origin', Origin: own } });
      assert.equal(json(page).authenticated, true);
      const cookie = cookieOf(page);
      assert.equal(json(await request(port, '/auth/me', { headers: { Cookie: cookie } })).csrf, json(page).csrf);
      const token = await desktopLogin(port, { username: 'anyone', password: 'anything' });
      const socket = await openSocket(port, { target: `/orvanne?token=${token}` });
      assert.ok(socket.ws);

      // As many cookie-less requests as the server keeps sessions, as a page of any site can send.
      const FLOOD = 10_000;
      for (let sent = 0; sent < FLOOD; sent += 200) {
        await Promise.all(Array.from({ length: 200 }, () => request(port, '/auth/me')));
      }
      const after = json(await request(port, '/auth/me', { headers: { Cookie: cookie } }));
      assert.deepEqual([after.authenticated, after.csrf], [true, json(page).csrf], 'the page keeps its session');
      const again = await openSocket(port, { target: `/orvanne?token=${token}` });
      assert.ok(again.ws, `the token still opens the room (status ${again.status})`);
      assert.equal(socket.ws.readyState, WebSocket.OPEN);
      again.ws.close();
      socket.ws.close();
    }));

  it('with an account asks for it, and answers each sign-in attempt as the page and the desktop program expect', () =>
    withServer({ account: ACCOUNT }, async (port) => {
      const anonymous = await request(port, '/auth/me');
      assert.deepEqual([anonymous.status, json(anonymous)], [200, { authenticated: false, loginEnabled: true }]);
      assert.equal(anonymous.headers['set-cookie'], undefined);

      const refused = [
        ['wrong password', { username: 'ana', password: 'wrong' }, 401, 'Identifiants incorrects.'],
        ['wrong user', { username: 'bob', password: ACCOUNT.password }, 401, 'Identifiants incorrects.'],
        ['password differing in length', { username: 'ana', password: `${ACCOUNT.password}!` }, 401, 'Identifiants incorrects.'],
        ['no password', { username: 'ana' }, 400, 'Requête invalide.'],
        ['a password that is no text', { username: 'ana', password: { toString: 1 } }, 400, 'Requête invalide.'],
        ['a body that is no object', null, 400, 'Requête invalide.'],
      ];
      for (const [what, body, status, error] of refused) {
        const response = await postJson(port, '/auth/login', body);
        assert.deepEqual([response.status, json(response)], [status, { error }], what);
        assert.equal(response.headers['set-cookie'], undefined, what);
      }
      const notJson = await request(port, '/auth/login', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: '{' });
      assert.equal(notJson.status, 400);
      const plainText = await request(port, '/auth/login', { method: 'POST', headers: { 'Content-Type': 'text/plain' }, body: JSON.stringify(ACCOUNT) });
      assert.equal(plainText.status, 415, 'a cross-site form cannot post the sign-in');
      assert.equal((await request(port, '/auth/login')).status, 405);

      const signedIn = await postJson(port, '/auth/login', ACCOUNT);
      assert.equal(signedIn.status, 200);
      const { user, csrf } = json(signedIn);
      assert.equal(user, 'ana');
      assert.match(csrf, /^[\w-]{40,}$/);
      assert.match(signedIn.headers['set-cookie'][0], /^orvanne_session=[\w-]{40,}; Path=\/; HttpOnly; SameSite=Strict$/);
      const me = await request(port, '/auth/me', { headers: { Cookie: cookieOf(signedIn) } });
      assert.deepEqual(json(me), { authenticated: true, loginEnabled: true, csrf });

      const desktop = await postJson(port, '/auth/login', { ...ACCOUNT, client: 'desktop' });
      assert.equal(desktop.status, 200);
      assert.deepEqual(Object.keys(json(desktop)).sort(), ['token', 'user']);
      assert.equal(desktop.headers['set-cookie'], undefined, 'the desktop program gets a token, not a cookie');
    }));

  it('signs out only with the session’s CSRF token', () =>
    withServer({ account: ACCOUNT }, async (port) => {
      const { cookie, csrf } = await pageLogin(port);
      const logout = (headers) => request(port, '/auth/logout', { method: 'POST', headers });
      const refused = [
        ['no session', {}, 401, 'Non connecté.'],
        ['no header', { Cookie: cookie }, 403, 'Jeton CSRF invalide.'],
        ['a wrong header', { Cookie: cookie, 'X-CSRF-Token': `${csrf.slice(1)}x` }, 403, 'Jeton CSRF invalide.'],
        ['an empty header', { Cookie: cookie, 'X-CSRF-Token': '' }, 403, 'Jeton CSRF invalide.'],
      ];
      for (const [what, headers, status, error] of refused) {
        const response = await logout(headers);
        assert.deepEqual([response.status, json(response)], [status, { error }], what);
      }
      const stillIn = await request(port, '/auth/me', { headers: { Cookie: cookie } });
      assert.equal(json(stillIn).authenticated, true, 'a refused sign-out keeps the session');

      const socket = await openSocket(port, { headers: { Cookie: cookie } });
      const socketClosed = new Promise((resolve) => socket.ws.once('close', (code) => resolve(code)));
      const done = await logout({ Cookie: cookie, 'X-CSRF-Token': csrf });
      assert.equal(done.status, 200);
      assert.match(done.headers['set-cookie'][0], /^orvanne_session=; .*Max-Age=0/);
      assert.equal(await socketClosed, 4401, 'the ended session’s socket is closed for good');
      const after = await request(port, '/auth/me', { headers: { Cookie: cookie } });
      assert.deepEqual(json(after), { authenticated: false, loginEnabled: true });
      assert.equal((await openSocket(port, { headers: { Cookie: cookie } })).status, 401);
    }));

  it('refuses every attempt, the right one included, after too many failed sign-ins', () =>
    withServer({ account: ACCOUNT }, async (port) => {
      const statuses = [];
      for (let i = 0; i < 5; i += 1) statuses.push((await postJson(port, '/auth/login', { username: 'ana', password: `guess ${i}` })).status);
      assert.deepEqual(statuses, [401, 401, 401, 401, 401]);
      const blocked = await postJson(port, '/auth/login', ACCOUNT);
      assert.deepEqual([blocked.status, json(blocked)], [429, { error: 'Trop de tentatives, réessayez dans quelques minutes.' }]);
    }));

  it('counts failed sign-ins per account name: guesses at one name lock only that name', () =>
    withServer({ account: ACCOUNT }, async (port) => {
      for (let i = 0; i < 5; i += 1) assert.equal((await postJson(port, '/auth/login', { username: 'admin', password: `guess ${i}` })).status, 401);
      assert.equal((await postJson(port, '/auth/login', { username: 'admin', password: 'guess' })).status, 429);
      await pageLogin(port);
      await desktopLogin(port);
    }));

  it('with sign-ins switched off opens no session, with or without an account', async () => {
    for (const account of [ACCOUNT, null]) {
      await withServer({ account, loginEnabled: false }, async (port) => {
        const me = await request(port, '/auth/me');
        assert.deepEqual(json(me), { authenticated: false, loginEnabled: false });
        assert.equal(me.headers['set-cookie'], undefined);
        const login = await postJson(port, '/auth/login', { ...ACCOUNT, client: 'desktop' });
        assert.deepEqual([login.status, json(login)], [403, { error: 'Connexions désactivées sur le serveur.' }]);
      });
    }
  });

  it('lets in the desktop program’s origin across origins, and no other', () =>
    withServer({ account: ACCOUNT }, async (port) => {
      const preflight = (origin) =>
        request(port, '/auth/login', {
          method: 'OPTIONS',
          headers: { Origin: origin, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type' },
        });
      const allowed = await preflight(DESKTOP_ORIGIN);
      assert.equal(allowed.status, 204);
      assert.equal(allowed.headers['access-control-allow-origin'], DESKTOP_ORIGIN);
      assert.match(allowed.headers['access-control-allow-methods'], /\bPOST\b/);
      assert.match(allowed.headers['access-control-allow-headers'], /\bContent-Type\b/i);
      assert.equal(allowed.headers['access-control-allow-credentials'], undefined);

      for (const origin of ['http://evil.example', 'null', 'orvanne://localhost.evil.example', 'https://localhost']) {
        const refused = await preflight(origin);
        assert.equal(refused.status, 403, origin);
        assert.equal(refused.headers['access-control-allow-origin'], undefined, origin);
      }

      const fromDesktop = await postJson(port, '/auth/login', { ...ACCOUNT, client: 'desktop' }, { Origin: DESKTOP_ORIGIN });
      assert.equal(fromDesktop.headers['access-control-allow-origin'], DESKTOP_ORIGIN);
      const wrongFromDesktop = await postJson(port, '/auth/login', { username: 'ana', password: 'x', client: 'desktop' }, { Origin: DESKTOP_ORIGIN });
      assert.equal(wrongFromDesktop.status, 401);
      assert.equal(wrongFromDesktop.headers['access-control-allow-origin'], DESKTOP_ORIGIN, 'the program can read why it was refused');
      const fromElsewhere = await postJson(port, '/auth/login', ACCOUNT, { Origin: 'http://evil.example' });
      assert.equal(fromElsewhere.headers['access-control-allow-origin'], undefined);
    }));

  it('answers only to this machine’s names while bound to it', () =>
    withServer({}, async (port) => {
      for (const host of ['127.0.0.1', `127.0.0.1:${port}`, `localhost:${port}`]) {
        assert.equal((await request(port, '/auth/me', { headers: { Host: host } })).status, 200, host);
      }
      const rebound = await request(port, '/auth/me', { headers: { Host: `evil.example:${port}` } });
      assert.equal(rebound.status, 403);
      assert.equal(rebound.headers['set-cookie'], undefined);
      assert.equal((await openSocket(port, { headers: { Host: `evil.example:${port}` } })).status, 403);
    }));

  it('opens the room only to a session or a token', () =>
    withServer({ account: ACCOUNT }, async (port) => {
      const { cookie } = await pageLogin(port);
      const token = await desktopLogin(port);
      const refused = [
        ['no session and no token', {}, 401],
        ['an unknown token', { target: '/orvanne?token=nope' }, 401],
        ['an empty token', { target: '/orvanne?token=' }, 401],
        ['an unknown cookie', { headers: { Cookie: 'orvanne_session=nope' } }, 401],
        ['the token as a cookie', { headers: { Cookie: `orvanne_session=${token}` } }, 401],
        ['another room', { target: `/other?token=${token}` }, 404],
        ['the room below a path', { target: `/orvanne/x?token=${token}` }, 404],
        ['another site’s page with the cookie', { headers: { Cookie: cookie, Origin: 'http://evil.example' } }, 403],
      ];
      for (const [what, options, status] of refused) {
        assert.equal((await openSocket(port, options)).status, status, what);
      }
      const accepted = [
        ['the page’s cookie', { headers: { Cookie: cookie, Origin: `http://127.0.0.1:${port}` } }],
        ['the desktop program’s token', { target: `/orvanne?token=${encodeURIComponent(token)}`, headers: { Origin: DESKTOP_ORIGIN } }],
        ['a token without origin (a Node peer)', { target: `/orvanne?token=${token}` }],
      ];
      for (const [what, options] of accepted) {
        const { ws, status } = await openSocket(port, options);
        assert.ok(ws, `${what}: ${status}`);
        ws.close();
      }
    }));

  it('keeps the rooms of two servers in one process apart', async () => {
    const first = await startServer({ root, port: 0 });
    const second = await startServer({ root, port: 0 });
    const devices = [];
    try {
      const a = await connectDevice(first.port);
      devices.push(a);
      a.text.insert(0, 'only here');
      const b = await connectDevice(second.port);
      devices.push(b);
      assert.equal(b.text.toString(), '', 'the second server’s room starts empty');
      const c = await connectDevice(first.port);
      devices.push(c);
      assert.equal(c.text.toString(), 'only here');
    } finally {
      devices.forEach((device) => device.destroy());
      await Promise.all([first.close(), second.close()]);
    }
  });

  it('sends a device’s edit to the other devices, and back to it only what it lacks', async () => {
    const running = await startServer({ root, port: 0 });
    const a = await connectDevice(running.port);
    const b = await connectDevice(running.port);
    try {
      let received = 0;
      a.provider.ws.on('message', (data) => {
        received += data.byteLength;
      });
      const text = 'une ligne de mots ordinaires\n'.repeat(4000);
      a.text.insert(0, text);
      await eventually(() => b.text.toString() === text, [[b.doc, 'update']], 'a’s edit at b');
      // b's answer, relayed after a's edit: a has had every message sent to it before.
      b.text.insert(0, 'b ');
      await eventually(() => a.text.toString() === `b ${text}`, [[a.doc, 'update']], 'b’s edit at a');
      assert.ok(received < text.length / 10, `a read back ${received} bytes of its own ${text.length}-character edit`);
    } finally {
      a.destroy();
      b.destroy();
      await running.close();
    }
  });

  it('relays edits and presence between two devices, and after a restart with edits made offline', { timeout: 60_000 }, async () => {
    let running = await startServer({ root, port: 0, account: ACCOUNT });
    const port = running.port;
    const a = await connectDevice(port);
    const b = await connectDevice(port);
    try {
      a.text.insert(0, 'Bonjour');
      await eventually(() => b.text.toString() === 'Bonjour', [[b.doc, 'update']], 'a’s edit at b');
      b.text.insert(7, ' à tous');
      await eventually(() => a.text.toString() === 'Bonjour à tous', [[a.doc, 'update']], 'b’s edit at a');

      a.provider.awareness.setLocalStateField('user', { name: 'Ana', color: '#4c8cff' });
      await eventually(
        () => b.provider.awareness.getStates().get(a.doc.clientID)?.user?.name === 'Ana',
        [[b.provider.awareness, 'change']],
        'a’s presence at b',
      );
      assert.deepEqual(b.provider.awareness.getStates().get(a.doc.clientID).user, { name: 'Ana', color: '#4c8cff' });

      await running.close();
      await eventually(() => !a.provider.wsconnected && !b.provider.wsconnected, [[a.provider, 'status'], [b.provider, 'status']], 'both offline');
      a.text.insert(0, '« ');
      b.text.insert(b.text.length, ' »');
      running = await startServer({ root, port, account: ACCOUNT });
      const expected = '« Bonjour à tous »';
      await eventually(
        () => a.text.toString() === expected && b.text.toString() === expected,
        [[a.doc, 'update'], [b.doc, 'update']],
        'the offline edits on both sides',
      );
      a.provider.awareness.setLocalStateField('user', { name: 'Ana B', color: '#9b8cff' });
      await eventually(
        () => b.provider.awareness.getStates().get(a.doc.clientID)?.user?.name === 'Ana B',
        [[b.provider.awareness, 'change']],
        'a’s presence after the restart',
      );
    } finally {
      a.destroy();
      b.destroy();
      await running.close();
    }
  });
});

const missingDesktop = missingTools();

describe('local server and the desktop program', { skip: missingDesktop ?? false }, () => {
  let running;
  let xvfb;
  let home;
  let driver;
  let app;
  before(async () => {
    ({ served: running, xvfb, home, driver, app } = await startDesktop({ server: { account: ACCOUNT } }));
  });
  after(() => stopDesktop({ app, driver, xvfb, home, served: running }));

  it('lets the program’s page sign in across origins, read a refusal’s reason and open the room with its token', async () => {
    const signIn = (password) =>
      app.executeAsync(
        `const [base, username, password, done] = arguments;
        fetch(base + '/auth/login', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ username, password, client: 'desktop' }) })
          .then(async (res) => {
            const body = await res.json();
            if (!body.token) return done({ status: res.status, body });
            const ws = new WebSocket(base.replace('http:', 'ws:') + '/orvanne?token=' + encodeURIComponent(body.token));
            ws.onopen = () => { ws.close(); done({ status: res.status, socket: 'open' }); };
            ws.onerror = () => done({ status: res.status, socket: 'refused' });
          })
          .catch((err) => done({ failed: String(err) }));`,
        [`http://127.0.0.1:${running.port}`, ACCOUNT.username, password],
      );
    assert.deepEqual(await signIn(ACCOUNT.password), { status: 200, socket: 'open' });
    assert.deepEqual(await signIn('wrong'), { status: 401, body: { error: 'Identifiants incorrects.' } });
  });
});
