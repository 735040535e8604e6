import http from 'node:http';
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { startServer } from '../../../../scripts/server/server.js';
import { setUserName } from '../account/identity.js';
import { startWebSocketGate } from '../../../../tests/e2e/support/websocket-gate.js';
import { applySyncSettings, connectSameOrigin, CONNECTION_TEXT, getSyncSession, REFUSED_AFTER_ATTEMPTS, stopSync } from './connection.js';
import { LOGIN_TEXT } from './login.js';
import { getAwareness } from './presence.js';
import { startSync } from './start.js';
import { getSyncError, getSyncStatus, subscribeSyncStatus } from './status.js';

vi.stubGlobal('WebSocket', WebSocket);
// The display name is kept in the page's storage; a map stands in for it in Node.
vi.hoisted(() => {
  const items = new Map();
  globalThis.localStorage = {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => items.set(key, String(value)),
    removeItem: (key) => items.delete(key),
  };
});

/** A login route with one fixed answer per test; `hold` keeps answers until released. */
let answer = { status: 500 };
let held = null;
const bodies = [];
const fixed = http.createServer((req, res) => {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', async () => {
    bodies.push(JSON.parse(Buffer.concat(chunks).toString() || 'null'));
    const mine = answer;
    if (held) await held.promise;
    const text = mine.body === undefined ? '' : typeof mine.body === 'string' ? mine.body : JSON.stringify(mine.body);
    res.writeHead(mine.status, { 'Content-Type': 'application/json' }).end(text);
  });
});
let fixedUrl;
let closedPortUrl;

beforeAll(async () => {
  await new Promise((resolve) => fixed.listen(0, '127.0.0.1', resolve));
  fixedUrl = `http://127.0.0.1:${fixed.address().port}`;
  const probe = http.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  closedPortUrl = `http://127.0.0.1:${probe.address().port}`;
  await new Promise((resolve) => probe.close(resolve));
});
afterAll(() => new Promise((resolve) => fixed.close(resolve)));
afterEach(() => {
  stopSync();
  bodies.length = 0;
  held = null;
});

function whenStatus(expected) {
  if (getSyncStatus() === expected) return Promise.resolve();
  return new Promise((resolve) => {
    const stop = subscribeSyncStatus((status) => {
      if (status !== expected) return;
      stop();
      resolve();
    });
  });
}

const complete = (url) => ({ enabled: true, url, username: 'ana', password: 'pw' });

describe('applySyncSettings', () => {
  it.each([
    ['a 401', { status: 401, body: { error: 'ignoré' } }, LOGIN_TEXT.wrongCredentials],
    ['a 403 with a reason', { status: 403, body: { error: 'Compte suspendu' } }, 'Compte suspendu'],
    ['a 403 without body', { status: 403 }, LOGIN_TEXT.locked],
    ['a 403 whose reason is an object', { status: 403, body: { error: { text: 'x' } } }, LOGIN_TEXT.locked],
    ['a 429', { status: 429 }, LOGIN_TEXT.tooManyAttempts],
    ['a 500', { status: 500, body: '<html>' }, 'Échec de connexion (500).'],
    ['a success without token', { status: 200, body: { user: 'ana' } }, 'Échec de connexion (200).'],
    ['a success whose token is no text', { status: 200, body: { token: 42 } }, 'Échec de connexion (200).'],
    ['a success whose token is empty', { status: 201, body: { token: '' } }, 'Échec de connexion (201).'],
  ])('after %s: disconnected with its text, no session', async (_name, given, text) => {
    answer = given;
    await applySyncSettings(complete(fixedUrl));
    expect([getSyncStatus(), getSyncError(), getSyncSession()]).toEqual(['disconnected', text, null]);
  });

  it('shows "Serveur injoignable" when nothing answers', async () => {
    await applySyncSettings(complete(closedPortUrl));
    expect([getSyncStatus(), getSyncError()]).toEqual(['disconnected', LOGIN_TEXT.unreachable]);
  });

  it('posts the stored values as they are, with the desktop client', async () => {
    answer = { status: 401 };
    await applySyncSettings({ enabled: true, url: `${fixedUrl}//`, username: ' ana ', password: ' pw ' });
    expect(bodies).toEqual([{ username: ' ana ', password: ' pw ', client: 'desktop' }]);
  });

  it.each([
    ['disabled', { enabled: false, url: 'FIXED', username: 'ana', password: 'pw' }, 'off', null],
    ['enabled without address', { enabled: true, url: '  ', username: 'ana', password: 'pw' }, 'off', null],
    ['enabled without user name', { enabled: true, url: 'FIXED', username: '', password: 'pw' }, 'disconnected', null],
    ['enabled without password', { enabled: true, url: 'FIXED', username: 'ana', password: '' }, 'disconnected', null],
    ['not a record', null, 'off', null],
  ])('%s: status %s, no login sent', async (_name, settings, status, error) => {
    await applySyncSettings(settings && { ...settings, url: settings.url.replace('FIXED', fixedUrl) });
    expect([getSyncStatus(), getSyncError(), bodies.length]).toEqual([status, error, 0]);
  });

  it('drops the answer of a login started by an earlier application', async () => {
    answer = { status: 403, body: { error: 'trop tard' } };
    let release;
    held = { promise: new Promise((resolve) => (release = resolve)) };
    const first = applySyncSettings(complete(fixedUrl));
    await vi.waitUntil(() => bodies.length === 1, { timeout: 60_000 });
    await applySyncSettings({ enabled: false, url: fixedUrl, username: 'ana', password: 'pw' });
    release();
    await first;
    expect([getSyncStatus(), getSyncError(), getSyncSession()]).toEqual(['off', null, null]);
  });
});

describe('the connection through the local server', () => {
  const account = { username: 'ana', password: 'pw' };

  it('connects with a token, logs in again once when the token dies, and stops with the error of a refused login', async () => {
    const printed = [];
    for (const method of ['log', 'info', 'warn', 'error', 'debug']) vi.spyOn(console, method).mockImplementation((...args) => printed.push(args.join(' ')));
    let served = await startServer({ port: 0, account });
    const url = `http://127.0.0.1:${served.port}`;
    try {
      await applySyncSettings(complete(url));
      await whenStatus('connected');
      const first = getSyncSession();
      expect(first).toEqual({ httpBase: url, token: expect.any(String) });

      // A restart forgets every token: the dead one is refused, a new login gets another.
      await served.close();
      served = await startServer({ port: served.port, account });
      await whenStatus('disconnected');
      await whenStatus('connected');
      expect(getSyncSession().token).not.toBe(first.token);

      // With the password changed on the server, the new login is refused: its error stays.
      await served.close();
      served = await startServer({ port: served.port, account: { ...account, password: 'autre' } });
      await vi.waitUntil(() => getSyncError() === LOGIN_TEXT.wrongCredentials, { timeout: 60_000 });
      expect(getSyncStatus()).toBe('disconnected');
      const tokens = [first.token, getSyncSession().token];
      expect(printed.filter((line) => tokens.some((token) => line.includes(token)))).toEqual([]);
    } finally {
      vi.restoreAllMocks();
      await served.close();
    }
  });

  it('publishes the display name with its colour, again when the name changes', async () => {
    const served = await startServer({ port: 0, account });
    try {
      await startSync(Promise.resolve());
      setUserName('abc');
      await applySyncSettings(complete(`http://127.0.0.1:${served.port}`));
      expect(getAwareness().getLocalState().user).toEqual({ name: 'abc', color: '#4c8cff' });
      setUserName('a');
      expect(getAwareness().getLocalState().user).toEqual({ name: 'a', color: '#9b8cff' });
    } finally {
      await served.close();
    }
  });
});

describe('a WebSocket-only outage while HTTP still answers', () => {
  const account = { username: 'ana', password: 'pw' };
  // Two checks of the session in a row find it valid while the socket stays refused.
  const TWO_CHECKS = 2 * REFUSED_AFTER_ATTEMPTS;
  let served;
  let gate;

  beforeAll(async () => {
    served = await startServer({ port: 0, account });
    gate = await startWebSocketGate(`http://127.0.0.1:${served.port}`);
  });
  afterAll(async () => {
    await gate.close();
    await served.close();
  });
  afterEach(() => {
    gate.pass();
    gate.refused = 0;
    vi.unstubAllGlobals();
    vi.stubGlobal('WebSocket', WebSocket);
  });

  /** Signs a browser-like client in through the gate; resolves with its cookie and a session check. */
  async function signedInPage() {
    const response = await fetch(`${gate.url}/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(account),
    });
    const cookie = response.headers.get('set-cookie').split(';')[0];
    vi.stubGlobal('location', { protocol: 'http:', host: new URL(gate.url).host });
    vi.stubGlobal(
      'WebSocket',
      class extends WebSocket {
        constructor(url, protocols) {
          super(url, protocols, { headers: { Cookie: cookie } });
        }
      },
    );
    const renewSession = vi.fn(async () => {
      const me = await (await fetch(`${gate.url}/auth/me`, { headers: { Cookie: cookie } })).json();
      return me.authenticated ? 'renewed' : 'signed-out';
    });
    return { renewSession, cookie };
  }

  it('the desktop login keeps trying with its account and connects once sockets pass again', async () => {
    await applySyncSettings(complete(gate.url));
    await whenStatus('connected');
    gate.refuse();
    await vi.waitUntil(() => gate.refused >= TWO_CHECKS, { timeout: 20_000, interval: 20 });
    gate.pass();
    await whenStatus('connected');
    expect(getSyncError()).toBe(null);
  }, 30_000);

  it('the desktop login keeps trying while the server cannot be reached, saying so, then connects', async () => {
    await applySyncSettings(complete(gate.url));
    await whenStatus('connected');
    await served.close();
    await vi.waitUntil(() => getSyncError() === LOGIN_TEXT.unreachable, { timeout: 20_000 });
    served = await startServer({ port: served.port, account });
    await whenStatus('connected');
    expect(getSyncError()).toBe(null);
  }, 30_000);

  it('the page keeps trying while its session is valid, and connects once sockets pass again', async () => {
    const { renewSession } = await signedInPage();
    const onSignedOut = vi.fn();
    connectSameOrigin({ renewSession, onSignedOut });
    await whenStatus('connected');
    gate.refuse();
    await vi.waitUntil(() => gate.refused >= TWO_CHECKS, { timeout: 20_000, interval: 20 });
    gate.pass();
    await whenStatus('connected');
    expect([getSyncError(), onSignedOut.mock.calls.length, renewSession.mock.calls.length >= 2]).toEqual([null, 0, true]);
  }, 30_000);

  it.each([
    ['the server restarts and forgets the session', async () => {
      await served.close();
      served = await startServer({ port: served.port, account });
    }, true],
    ['the session ends on the server (its close code)', async (cookie) => {
      const { csrf } = await (await fetch(`${gate.url}/auth/me`, { headers: { Cookie: cookie } })).json();
      await fetch(`${gate.url}/auth/logout`, { method: 'POST', headers: { Cookie: cookie, 'X-CSRF-Token': csrf } });
    }, false],
  ])('says the session expired and stops only when the server says so: %s', async (_name, end, asks) => {
    const { renewSession, cookie } = await signedInPage();
    const onSignedOut = vi.fn();
    connectSameOrigin({ renewSession, onSignedOut });
    await whenStatus('connected');
    await end(cookie);
    await vi.waitUntil(() => onSignedOut.mock.calls.length > 0, { timeout: 10_000 });
    expect([getSyncStatus(), getSyncError(), renewSession.mock.calls.length > 0]).toEqual(['disconnected', CONNECTION_TEXT.sessionEnded, asks]);
  }, 30_000);
});
