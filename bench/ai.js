// The AI request routes in headless Chromium against local peers: for each route, the time from
// the peer's first byte of an answer to its first piece reaching the page's callback, and the
// overhead per piece over a 2,000-piece answer written at once. The "Claude Code" route runs in
// the page with the test bridge playing the native command, so its figures include that bridge.
// Prints figures. Run from the repository root after the web build: node bench/ai.js
import { performance } from 'node:perf_hooks';
import { aiBundle } from '../tests/e2e/support/ai-bundle.js';
import { anthropicAnswer, openAiChunk, OPENAI_DONE, openStream, startAiPeer } from '../tests/e2e/support/ai-peers.js';
import { launchBrowser } from '../tests/e2e/support/browser.js';

const PIECES = 2_000;
const RUNS = 5;
const now = () => performance.timeOrigin + performance.now();

const peer = await startAiPeer(() => {});
const browser = await launchBrowser();
let sendPieces = null;
const app = await browser.openApp({
  desktop: true,
  bridge: { commands: { get_secret: () => null, claude_code_prompt: (args) => sendPieces(args.onChunk.__channel__) } },
});
await app.page.evaluate(await aiBundle());
const csrf = await app.page.evaluate(() => fetch('/auth/me').then((r) => r.json()).then((me) => me.csrf));
await app.page.evaluate((token) => window.__orvanneAiTest.setCsrfToken(token), csrf);

const pieces = Array.from({ length: PIECES }, (_, i) => `mot${i} `);
let firstByteAt = 0;

/** Writes the first piece, then every other piece in one write, marking the first byte's time. */
function streamed(head, piece, tail) {
  return (_request, res) => {
    openStream(res);
    if (head) res.write(head);
    firstByteAt = now();
    res.write(piece(pieces[0]));
    res.end(pieces.slice(1).map(piece).join('') + tail);
  };
}

const anthropic = anthropicAnswer([]);
const ROUTES = [
  ['OpenAI-compatible', 'runOpenAiCompatible', { provider: 'openai', baseUrl: `${peer.url}/v1`, apiKey: 'k', model: 'm' }, streamed('', openAiChunk, OPENAI_DONE)],
  ['Claude Messages API', 'runAnthropic', { provider: 'anthropic', baseUrl: peer.url, apiKey: 'k', model: '' },
    streamed(anthropic.head, (text) => anthropicAnswer([text]).pieces[0], anthropic.tail)],
  ['gateway', 'runViaGateway', { provider: 'openai', baseUrl: `${peer.url}/v1`, apiKey: 'k', model: 'm' }, streamed('', openAiChunk, OPENAI_DONE)],
];

async function measure(route, settings) {
  const id = `b${Math.random()}`;
  await app.page.evaluate(([i, r, s]) => window.__orvanneAiTest.start(i, r, s), [id, route, settings]);
  await app.page.waitForFunction((i) => window.__orvanneAiTest.runs[i].settled, id, { timeout: 60_000 });
  const run = await app.page.evaluate((i) => {
    const { times, pieces: got, error } = window.__orvanneAiTest.runs[i];
    return { times, count: got.length, error };
  }, id);
  if (run.error || run.count !== PIECES) throw new Error(`${route}: ${run.error ?? `${run.count} pieces`}`);
  return { first: run.times[0] - firstByteAt, perPiece: (run.times.at(-1) - run.times[0]) / (PIECES - 1) };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const report = (name, results) => console.log(
  `${name.padEnd(22)} first piece ${median(results.map((r) => r.first)).toFixed(2)} ms after the first byte; ` +
  `${(median(results.map((r) => r.perPiece)) * 1000).toFixed(1)} µs per piece (median of ${RUNS})`,
);

try {
  for (const [name, route, settings, handle] of ROUTES) {
    peer.handle = handle;
    const results = [];
    for (let i = 0; i < RUNS; i += 1) results.push(await measure(route, settings));
    report(name, results);
  }
  // The native side sends each piece on the channel as the tool writes it.
  const results = [];
  for (let i = 0; i < RUNS; i += 1) {
    sendPieces = async (channel) => {
      firstByteAt = now();
      await Promise.all(pieces.map((piece) => app.bridge.send(channel, piece)));
      return null;
    };
    results.push(await measure('runClaudeCode', { provider: 'claude-code', model: '', claudeBin: '' }));
  }
  report('Claude Code (bridge)', results);
} finally {
  await browser.close();
  await peer.close();
}
