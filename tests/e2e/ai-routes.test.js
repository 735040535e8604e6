// The AI request routes run in Chromium against local peers speaking the providers' wire formats:
// the page's real modules (built by the app's bundler), the browser's own fetch, CORS and streams.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { aiBundle } from './support/ai-bundle.js';
import { anthropicError, answer, gate, openStream, startAiPeer, streamAnthropic, streamOpenAi } from './support/ai-peers.js';
import { launchBrowser } from './support/browser.js';

let browser;
let app;
let peer;

before(async () => {
  peer = await startAiPeer(() => {});
  browser = await launchBrowser();
  app = await browser.openApp({
    desktop: true,
    bridge: { commands: { get_secret: () => null, claude_code_prompt: (args) => claudeCode(args) } },
  });
  await app.page.evaluate(await aiBundle());
  // A session of the page's server, as the sign-in gives it, for the gateway.
  const csrf = await app.page.evaluate(() => fetch('/auth/me').then((r) => r.json()).then((me) => me.csrf));
  await app.page.evaluate((token) => window.__orvanneAiTest.setCsrfToken(token), csrf);
});
after(async () => {
  await browser?.close();
  await peer?.close();
});

// The stand-in of the native command: each test sets what it does with the channel.
let claudeCode = () => null;

const ROUTES = {
  openai: { route: 'runOpenAiCompatible', settings: () => ({ provider: 'openai', baseUrl: `${peer.url}/v1`, apiKey: 'sk-o', model: 'gpt-test' }), stream: streamOpenAi },
  anthropic: { route: 'runAnthropic', settings: () => ({ provider: 'anthropic', baseUrl: peer.url, apiKey: 'sk-a', model: '' }), stream: streamAnthropic },
  gateway: { route: 'runViaGateway', settings: () => ({ provider: 'openai', baseUrl: `${peer.url}/v1`, apiKey: 'sk-g', model: 'gpt-test' }), stream: streamOpenAi },
};

/** Waits for a condition of this process (the stand-in command was called). */
async function until(check) {
  while (!check()) await new Promise((resolve) => setImmediate(resolve));
}

let nextRun = 0;
async function start(route, settings) {
  const id = `run${nextRun++}`;
  await app.page.evaluate(([i, r, s]) => window.__orvanneAiTest.start(i, r, s), [id, route, settings]);
  return {
    view: () => app.page.evaluate((i) => window.__orvanneAiTest.view(i), id),
    stop: () => app.page.evaluate((i) => window.__orvanneAiTest.stop(i), id),
    waitPieces: (n) => app.page.waitForFunction(([i, count]) => window.__orvanneAiTest.runs[i].pieces.length >= count, [id, n]),
    settled: async () => {
      await app.page.waitForFunction((i) => window.__orvanneAiTest.runs[i].settled, id);
      return app.page.evaluate((i) => window.__orvanneAiTest.view(i), id);
    },
  };
}

describe('AI routes in the browser', () => {
  for (const [name, { route, settings, stream }] of Object.entries(ROUTES)) {
    it(`${name}: the first piece shows before the second is sent`, async () => {
      const second = gate();
      peer.handle = stream(['Pre', 'mier'], { between: [second.opened] });
      const run = await start(route, settings());
      await run.waitPieces(1);
      assert.deepEqual((await run.view()).pieces, ['Pre']);
      second.open();
      assert.deepEqual(await run.settled(), { pieces: ['Pre', 'mier'], result: 'Premier', error: null, settled: true });
    });
  }

  for (const [name, { route, settings, stream }] of Object.entries(ROUTES)) {
    it(`${name}: "Arrêter" while it streams ends with "Requête annulée."`, async () => {
      const never = gate();
      peer.handle = stream(['a', 'b'], { between: [never.opened] });
      const run = await start(route, settings());
      await run.waitPieces(1);
      await run.stop();
      const ended = await run.settled();
      never.open();
      assert.deepEqual(ended, { pieces: ['a'], result: null, error: 'Requête annulée.', settled: true });
    });
  }

  it('claude-code: "Arrêter" ends at once and the tool’s later pieces are dropped, even with a new run going', async () => {
    const calls = [];
    claudeCode = (args) => new Promise((resolve) => {
      calls.push({ args, resolve });
    });
    const settings = { provider: 'claude-code', model: ' opus ', claudeBin: '  ' };
    const first = await start('runClaudeCode', settings);
    await until(() => calls.length === 1);
    const channel = calls[0].args.onChunk.__channel__;
    assert.deepEqual({ ...calls[0].args, onChunk: undefined }, { system: 'Sys', prompt: 'Dis bonjour', model: 'opus', bin: '', onChunk: undefined });
    await app.bridge.send(channel, 'a');
    await first.waitPieces(1);
    await first.stop();
    assert.equal((await first.settled()).error, 'Requête annulée.');

    const second = await start('runClaudeCode', settings);
    await until(() => calls.length === 2);
    assert.equal(await app.bridge.send(channel, 'late'), false, 'the cancelled run’s channel is closed');
    const secondChannel = calls[1].args.onChunk.__channel__;
    assert.equal(await app.bridge.send(secondChannel, 'new'), true);
    calls[0].resolve(null);
    calls[1].resolve(null);
    assert.deepEqual(await second.settled(), { pieces: ['new'], result: 'new', error: null, settled: true });
    assert.deepEqual((await first.view()).pieces, ['a']);
    assert.equal(await app.bridge.send(secondChannel, 'after the end'), false, 'the ended run’s channel is closed');
  });

  it('claude-code: a native rejection reaches the caller word for word', async () => {
    const text = "Claude Code n'est pas installé ou absent du PATH (« claude » : No such file or directory (os error 2)). Installez-le (npm i -g @anthropic-ai/claude-code) ou indiquez son chemin complet dans Réglages → Intelligence artificielle.";
    claudeCode = () => { throw text; };
    const run = await start('runClaudeCode', { provider: 'claude-code', model: '', claudeBin: '' });
    assert.equal((await run.settled()).error, text);
  });

  const errorCases = [
    ['openai', 'a JSON error message', (_r, res) => answer(res, 400, '{"error":{"message":"x"}}'), 'Le serveur IA a répondu 400 — x'],
    ['openai', 'a plain-text body', (_r, res) => answer(res, 503, 'Service Unavailable', 'text/plain'), 'Le serveur IA a répondu 503'],
    ['openai', 'an HTML page with status 200', (_r, res) => answer(res, 200, '<!doctype html><p>Accueil</p>', 'text/html'), 'Le serveur IA a répondu sans flux de réponse lisible — vérifiez l’adresse.'],
    ['openai', 'a stream cut before [DONE]', streamOpenAi(['a'], { cut: true }), 'La réponse du serveur IA s’est interrompue avant la fin.'],
    ['anthropic', 'a bad key', (_r, res) => answer(res, 401, anthropicError('authentication_error', 'invalid x-api-key')), 'Clé API invalide (401).'],
    ['anthropic', 'a refusal', streamAnthropic(['Non'], { stopReason: 'refusal' }), 'Le modèle a refusé cette demande.'],
    ['anthropic', 'a stream cut before message_stop', streamAnthropic(['a'], { cut: true }), 'La réponse de l’API Claude s’est interrompue avant la fin.'],
    ['gateway', 'an upstream error', (_r, res) => answer(res, 400, '{"error":{"message":"modèle inconnu"}}'), 'Le serveur IA a répondu 400 — modèle inconnu'],
    ['gateway', 'an upstream stream cut short', streamOpenAi(['a'], { cut: true }), 'La réponse du serveur IA s’est interrompue avant la fin.'],
  ];
  for (const [name, what, handle, message] of errorCases) {
    it(`${name}: ${what} gives "${message}"`, async () => {
      peer.handle = handle;
      const run = await start(ROUTES[name].route, ROUTES[name].settings());
      assert.equal((await run.settled()).error, message);
    });
  }

  it('an address where no server listens is unreachable, with the CORS hint', async () => {
    const hint = 'Serveur IA injoignable — vérifiez l’adresse (et CORS pour un serveur local, ex. OLLAMA_ORIGINS=*).';
    const run = await start('runOpenAiCompatible', { ...ROUTES.openai.settings(), baseUrl: 'http://127.0.0.1:1/v1' });
    assert.equal((await run.settled()).error, hint);
  });

  it('the Messages API request from the page is preflighted with the SDK’s headers', async () => {
    peer.handle = streamAnthropic(['ok']);
    const before = peer.requests.length;
    const run = await start('runAnthropic', ROUTES.anthropic.settings());
    assert.equal((await run.settled()).result, 'ok');
    const [preflight, post] = peer.requests.slice(before);
    assert.equal(preflight.method, 'OPTIONS');
    const asked = preflight.headers['access-control-request-headers'].split(',');
    for (const header of ['anthropic-version', 'anthropic-dangerous-direct-browser-access', 'content-type']) assert.ok(asked.includes(header), header);
    assert.equal(post.headers['anthropic-dangerous-direct-browser-access'], 'true');
  });

  it('a recording is sent as a real multipart form, named after its type', async () => {
    const cases = [['audio/webm;codecs=opus', 'dictee.webm'], ['audio/mp4', 'dictee.mp4'], ['audio/ogg;codecs=opus', 'dictee.ogg']];
    peer.handle = (_r, res) => answer(res, 200, JSON.stringify({ text: '  Bonjour à tous  ' }));
    for (const [type, fileName] of cases) {
      const before = peer.posts().length;
      const settings = { provider: 'openai', enabled: true, baseUrl: `${peer.url}/v1/`, apiKey: ' sk-t ', transcriptionModel: ' ' };
      const result = await app.page.evaluate(([s, t]) => window.__orvanneAiTest.transcribe(s, [1, 2, 3], t), [settings, type]);
      assert.deepEqual(result, { text: 'Bonjour à tous' });
      const [post] = peer.posts().slice(before);
      assert.equal(post.path, '/v1/audio/transcriptions');
      assert.equal(post.headers.authorization, 'Bearer sk-t');
      assert.equal(post.form.get('file').name, fileName);
      assert.deepEqual([...new Uint8Array(await post.form.get('file').arrayBuffer())], [1, 2, 3]);
      assert.equal(post.form.get('model'), 'whisper-1');
      assert.equal(post.form.get('response_format'), 'json');
    }
  });
});
