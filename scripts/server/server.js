// The page's development and test server: the built page, the sign-in routes and the document
// relay on one port.
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createAiGateway } from './ai-gateway.js';
import { createAuth } from './auth.js';
import { answerPreflight, DESKTOP_ORIGIN, ownOrigin } from './cors.js';
import { createRelay } from './relay.js';
import { createStaticHandler } from './static.js';

export const DEFAULT_ROOT = path.join(fileURLToPath(new URL('../../', import.meta.url)), 'packages/app/dist');
export const DEFAULT_HOST = '127.0.0.1';
export const DEFAULT_PORT = 5173;

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '::1', '[::1]']);

/**
 * Starts the server; resolves with { server, url, port, close }. `account` is
 * { username, password } or null (every visitor is then signed in). `vexlo` is a stand-in for
 * the assistant service (`createScriptedVexlo`), answered under its path when given.
 */
export async function startServer({ root = DEFAULT_ROOT, host = DEFAULT_HOST, port = DEFAULT_PORT, account = null, loginEnabled = true, vexlo = null } = {}) {
  const loopback = LOOPBACK_HOSTS.has(host);
  // Without an account anyone who reaches the port reads the notes: only this machine may.
  if (!loopback && !account) throw new Error(`Un compte est nécessaire pour écouter sur ${host}`);

  const serveFile = createStaticHandler(root);
  const relay = createRelay({
    sessionOf: (req, url) => auth.socketSession(req, url),
    allowRequest: (req) => hostAllowed(req) && originAllowed(req),
  });
  const auth = createAuth({ account, loginEnabled, onSessionEnd: (session) => relay.endSession(session) });
  const aiGateway = createAiGateway({ auth });

  // Bound to this machine, answer only to this machine's names: a page of another site that
  // makes its name point here (DNS rebinding) is turned away.
  function hostAllowed(req) {
    if (!loopback) return true;
    try {
      return LOOPBACK_HOSTS.has(new URL(`http://${req.headers.host}`).hostname);
    } catch {
      return false;
    }
  }

  async function route(req, res) {
    if (!hostAllowed(req)) {
      res.writeHead(403, { 'Content-Length': 0 }).end();
      return;
    }
    if (req.method === 'OPTIONS') {
      answerPreflight(req, res);
      return;
    }
    const { pathname } = new URL(req.url, 'http://x');
    if (await auth.handle(req, res, pathname)) return;
    if (await aiGateway.handle(req, res, pathname)) return;
    if (vexlo && (await vexlo.handle(req, res, pathname, auth))) return;
    await serveFile(req, res);
  }

  const server = http.createServer((req, res) => {
    route(req, res).catch(() => {
      if (res.headersSent) res.destroy();
      else res.writeHead(500, { 'Content-Length': 0 }).end();
    });
  });
  server.on('upgrade', (req, socket, head) => relay.upgrade(req, socket, head));
  server.on('clientError', (_err, socket) => socket.destroy());

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve();
    });
  });
  const bound = server.address().port;
  const shownHost = host.includes(':') && !host.startsWith('[') ? `[${host}]` : host;
  return {
    server,
    port: bound,
    url: `http://${shownHost}:${bound}/`,
    /** Stops listening and drops every connection, sockets of the relay included. */
    async close() {
      const stopped = new Promise((resolve) => server.close(() => resolve()));
      await relay.close();
      server.closeAllConnections();
      await stopped;
    },
  };
}

function originAllowed(req) {
  const { origin } = req.headers;
  return origin === undefined || origin === DESKTOP_ORIGIN || origin === ownOrigin(req);
}
