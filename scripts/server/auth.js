// Sign-in: the page's cookie session with its CSRF token, and the desktop program's token for
// the socket address. Sessions live in memory only, so a restart signs everyone out.
import { createHash, randomBytes, timingSafeEqual } from 'node:crypto';
import { corsHeaders, ownOrigin } from './cors.js';
import { BodyError, readCookie, readJson, sendJson } from './http.js';

export const SESSION_COOKIE = 'orvanne_session';
/**
 * Sessions are dropped beyond this many, so that memory stays bounded: first the oldest that were
 * opened without sign-in and never came back, then the oldest of all.
 */
const MAX_SESSIONS = 10_000;
/** Failed sign-ins to one account from one address before they must wait for the window to pass. */
const MAX_FAILED_LOGINS = 5;
const FAILED_LOGIN_WINDOW_MS = 5 * 60_000;
/** Accounts and addresses with failed sign-ins kept at most; the oldest go first. */
const MAX_FAILURE_ENTRIES = 10_000;

export const AUTH_TEXT = {
  invalid: 'Requête invalide.',
  wrongCredentials: 'Identifiants incorrects.',
  locked: 'Connexions désactivées sur le serveur.',
  tooManyAttempts: 'Trop de tentatives, réessayez dans quelques minutes.',
  signedOut: 'Non connecté.',
  badCsrf: 'Jeton CSRF invalide.',
};

/**
 * The sign-in routes and the session checks. With no `account` every visitor of the server's own
 * page is signed in (a session is opened on its first "/auth/me") and any credentials are accepted; with
 * `loginEnabled` false no new session is opened at all.
 */
export function createAuth({ account = null, loginEnabled = true, onSessionEnd = () => {} } = {}) {
  const sessions = new Map(); // id → { kind: 'cookie' | 'token', user, csrf }
  // Sessions opened without sign-in whose cookie never came back, oldest first.
  const unclaimed = new Set();
  const failures = new Map(); // account and address → { count, since }

  function open(kind, user, { claimed = true } = {}) {
    while (sessions.size >= MAX_SESSIONS) end(unclaimed.values().next().value ?? sessions.keys().next().value);
    const id = randomToken();
    sessions.set(id, { kind, user, csrf: kind === 'cookie' ? randomToken() : null });
    if (!claimed) unclaimed.add(id);
    return id;
  }

  function end(id) {
    unclaimed.delete(id);
    if (sessions.delete(id)) onSessionEnd(id);
  }

  function cookieSession(req) {
    const id = readCookie(req, SESSION_COOKIE);
    const session = id ? sessions.get(id) : undefined;
    if (session?.kind !== 'cookie') return null;
    unclaimed.delete(id);
    return { id, ...session };
  }

  const failureKey = (address, username) => JSON.stringify([address, username]);

  function blocked(key) {
    const entry = failures.get(key);
    if (entry && Date.now() - entry.since > FAILED_LOGIN_WINDOW_MS) failures.delete(key);
    return (failures.get(key)?.count ?? 0) >= MAX_FAILED_LOGINS;
  }

  function recordFailure(key) {
    const entry = failures.get(key) ?? { count: 0, since: Date.now() };
    entry.count += 1;
    failures.delete(key);
    failures.set(key, entry);
    if (failures.size <= MAX_FAILURE_ENTRIES) return;
    const now = Date.now();
    for (const [k, e] of failures) if (now - e.since > FAILED_LOGIN_WINDOW_MS) failures.delete(k);
    while (failures.size > MAX_FAILURE_ENTRIES) failures.delete(failures.keys().next().value);
  }

  function me(req, res) {
    const headers = corsHeaders(req);
    let session = cookieSession(req);
    if (!session && !account && loginEnabled && sameOrigin(req)) {
      const id = open('cookie', '', { claimed: false });
      session = sessions.get(id);
      headers['Set-Cookie'] = sessionCookie(id);
    }
    sendJson(res, 200, { authenticated: Boolean(session), loginEnabled, ...(session && { csrf: session.csrf }) }, headers);
  }

  async function login(req, res) {
    const headers = corsHeaders(req);
    let body;
    try {
      body = await readJson(req);
    } catch (err) {
      if (!(err instanceof BodyError)) throw err;
      sendJson(res, err.status, { error: AUTH_TEXT.invalid }, headers);
      return;
    }
    const username = body?.username;
    const password = body?.password;
    if (typeof username !== 'string' || typeof password !== 'string') {
      sendJson(res, 400, { error: AUTH_TEXT.invalid }, headers);
      return;
    }
    if (!loginEnabled) {
      sendJson(res, 403, { error: AUTH_TEXT.locked }, headers);
      return;
    }
    // Attempts count per account name and address: a process of this machine that guesses at one
    // name locks only that name, never every client of this machine.
    const attempt = failureKey(req.socket.remoteAddress ?? '', username);
    if (blocked(attempt)) {
      sendJson(res, 429, { error: AUTH_TEXT.tooManyAttempts }, headers);
      return;
    }
    if (account && !matchesAccount(account, username, password)) {
      recordFailure(attempt);
      sendJson(res, 401, { error: AUTH_TEXT.wrongCredentials }, headers);
      return;
    }
    failures.delete(attempt);
    if (body.client === 'desktop') {
      sendJson(res, 200, { token: open('token', username), user: username }, headers);
      return;
    }
    // A new sign-in replaces the session the browser held, never extends it.
    const previous = cookieSession(req);
    if (previous) end(previous.id);
    const id = open('cookie', username);
    sendJson(res, 200, { user: username, csrf: sessions.get(id).csrf }, { ...headers, 'Set-Cookie': sessionCookie(id) });
  }

  function logout(req, res) {
    const headers = corsHeaders(req);
    const session = cookieSession(req);
    if (!session) {
      sendJson(res, 401, { error: AUTH_TEXT.signedOut }, headers);
      return;
    }
    const sent = req.headers['x-csrf-token'];
    if (typeof sent !== 'string' || !sameText(sent, session.csrf)) {
      sendJson(res, 403, { error: AUTH_TEXT.badCsrf }, headers);
      return;
    }
    end(session.id);
    sendJson(res, 200, { ok: true }, { ...headers, 'Set-Cookie': `${sessionCookie('')}; Max-Age=0` });
  }

  const routes = new Map([
    ['/auth/me', { method: 'GET', run: me }],
    ['/auth/login', { method: 'POST', run: login }],
    ['/auth/logout', { method: 'POST', run: logout }],
  ]);

  return {
    /** Answers the sign-in routes; false for any other path. */
    async handle(req, res, pathname) {
      const route = routes.get(pathname);
      if (!route) return false;
      if (req.method !== route.method) {
        res.writeHead(405, { ...corsHeaders(req), Allow: route.method, 'Content-Length': 0 }).end();
        return true;
      }
      await route.run(req, res);
      return true;
    },

    /**
     * Whether a request that changes something comes from a signed-in page with its session's
     * CSRF token; answers the refusal when it does not.
     */
    allowChange(req, res) {
      const session = cookieSession(req);
      if (!session) {
        sendJson(res, 401, { error: AUTH_TEXT.signedOut }, corsHeaders(req));
        return false;
      }
      const sent = req.headers['x-csrf-token'];
      if (typeof sent !== 'string' || !sameText(sent, session.csrf)) {
        sendJson(res, 403, { error: AUTH_TEXT.badCsrf }, corsHeaders(req));
        return false;
      }
      return true;
    },

    /** The session a socket upgrade presents (the page's cookie or the `token` parameter), or null. */
    socketSession(req, url) {
      const cookie = cookieSession(req);
      if (cookie) return cookie.id;
      const token = url.searchParams.get('token');
      return token && sessions.get(token)?.kind === 'token' ? token : null;
    },
  };
}

/**
 * Whether a request comes from the server's own page, as far as the browser tells: another site's
 * page (an image, a form, a script of its own) is named by the browser's fetch metadata or origin.
 * A client without either (a program of this machine) counts as the page.
 */
function sameOrigin(req) {
  const site = req.headers['sec-fetch-site'];
  if (site !== undefined && site !== 'same-origin' && site !== 'none') return false;
  const { origin } = req.headers;
  return origin === undefined || origin === ownOrigin(req);
}

function sessionCookie(id) {
  return `${SESSION_COOKIE}=${id}; Path=/; HttpOnly; SameSite=Strict`;
}

function randomToken() {
  return randomBytes(32).toString('base64url');
}

// Both fields are always compared, each in constant time over fixed-length digests.
function matchesAccount(account, username, password) {
  const userMatches = sameText(username, account.username);
  const passwordMatches = sameText(password, account.password);
  return userMatches && passwordMatches;
}

function sameText(a, b) {
  return timingSafeEqual(digest(a), digest(b));
}

function digest(text) {
  return createHash('sha256').update(text, 'utf8').digest();
}
