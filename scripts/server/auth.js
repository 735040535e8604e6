// Sign-in: the page's cookie session with its CSRF token, and the desktop program's token for
// the socket address. Sessions live in memory only, so a restart signs everyone out.
import { createHash, randomBytes, timingSafeEqual } from 'node:crypto';
import { corsHeaders } from './cors.js';
import { BodyError, readCookie, readJson, sendJson } from './http.js';

export const SESSION_COOKIE = 'orvanne_session';
/** Oldest sessions are dropped beyond this many, so that memory stays bounded. */
const MAX_SESSIONS = 10_000;
/** Failed sign-ins from one address before it must wait for the window to pass. */
const MAX_FAILED_LOGINS = 5;
const FAILED_LOGIN_WINDOW_MS = 5 * 60_000;

export const AUTH_TEXT = {
  invalid: 'Requête invalide.',
  wrongCredentials: 'Identifiants incorrects.',
  locked: 'Connexions désactivées sur le serveur.',
  tooManyAttempts: 'Trop de tentatives, réessayez dans quelques minutes.',
  signedOut: 'Non connecté.',
  badCsrf: 'Jeton CSRF invalide.',
};

/**
 * The sign-in routes and the session checks. With no `account` every visitor is signed in
 * (a session is opened on the first "/auth/me") and any credentials are accepted; with
 * `loginEnabled` false no new session is opened at all.
 */
export function createAuth({ account = null, loginEnabled = true, onSessionEnd = () => {} } = {}) {
  const sessions = new Map(); // id → { kind: 'cookie' | 'token', user, csrf }
  const failures = new Map(); // remote address → { count, since }

  function open(kind, user) {
    while (sessions.size >= MAX_SESSIONS) end(sessions.keys().next().value);
    const id = randomToken();
    sessions.set(id, { kind, user, csrf: kind === 'cookie' ? randomToken() : null });
    return id;
  }

  function end(id) {
    if (sessions.delete(id)) onSessionEnd(id);
  }

  function cookieSession(req) {
    const id = readCookie(req, SESSION_COOKIE);
    const session = id ? sessions.get(id) : undefined;
    return session?.kind === 'cookie' ? { id, ...session } : null;
  }

  function blocked(address) {
    const entry = failures.get(address);
    if (entry && Date.now() - entry.since > FAILED_LOGIN_WINDOW_MS) failures.delete(address);
    return (failures.get(address)?.count ?? 0) >= MAX_FAILED_LOGINS;
  }

  function recordFailure(address) {
    const entry = failures.get(address) ?? { count: 0, since: Date.now() };
    entry.count += 1;
    failures.set(address, entry);
  }

  function me(req, res) {
    const headers = corsHeaders(req);
    let session = cookieSession(req);
    if (!session && !account && loginEnabled) {
      const id = open('cookie', '');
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
    const address = req.socket.remoteAddress ?? '';
    if (blocked(address)) {
      sendJson(res, 429, { error: AUTH_TEXT.tooManyAttempts }, headers);
      return;
    }
    if (account && !matchesAccount(account, username, password)) {
      recordFailure(address);
      sendJson(res, 401, { error: AUTH_TEXT.wrongCredentials }, headers);
      return;
    }
    failures.delete(address);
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
