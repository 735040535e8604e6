// A small server of the built page whose sign-in routes give fixed answers, for the answers the
// real local server never gives (an empty 401, an object where a text belongs).
import http from 'node:http';
import { createStaticHandler } from '../../../scripts/server/static.js';
import { DIST } from './browser.js';

/**
 * Starts it on 127.0.0.1; `answers` maps a path to { status, body } (body: an object sent as
 * JSON, a string sent as it is, or undefined for none). Resolves with { url, requests, close }.
 */
export async function startAuthPeer(answers) {
  const serveFile = createStaticHandler(DIST);
  const requests = [];
  const server = http.createServer((req, res) => {
    const { pathname } = new URL(req.url, 'http://x');
    const answer = answers[pathname];
    if (!answer) {
      serveFile(req, res);
      return;
    }
    requests.push({ path: pathname, method: req.method, headers: req.headers });
    req.resume();
    req.on('end', () => {
      const text = answer.body === undefined ? '' : typeof answer.body === 'string' ? answer.body : JSON.stringify(answer.body);
      res.writeHead(answer.status, { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) });
      res.end(text);
    });
  });
  server.on('upgrade', (_req, socket) => socket.destroy());
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections();
        server.close(resolve);
      }),
  };
}
