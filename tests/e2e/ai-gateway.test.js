// The AI gateway of the page's local server: real HTTP clients, signed in through the server's
// own routes, and upstream providers played by local peers speaking their wire formats.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startServer } from '../../scripts/server/server.js';
import { answer, startAiPeer, streamAnthropic, streamOpenAi } from './support/ai-peers.js';
import { EXPECTED_ARGS, makeClaudeStandIn } from './support/claude-stand-in.js';

let server;
let peer;
let session;

before(async () => {
  peer = await startAiPeer(() => {});
  server = await startServer({ root: mkdtempSync(join(tmpdir(), 'orvanne-gw-')), port: 0 });
  const me = await fetch(`${server.url}auth/me`);
  session = { cookie: me.headers.get('set-cookie').split(';')[0], csrf: (await me.json()).csrf };
});
after(async () => {
  await server?.close();
  await peer?.close();
});

const body = (patch = {}) => ({ provider: 'openai', system: 'Sys', prompt: 'P', model: 'gpt', baseUrl: `${peer.url}/v1`, apiKey: 'sk-1', ...patch });

function post(value, { cookie = session.cookie, csrf = session.csrf, text } = {}) {
  return fetch(`${server.url}api/v1/ai/chat`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(cookie && { Cookie: cookie }), ...(csrf && { 'X-CSRF-Token': csrf }) },
    body: typeof text === 'function' ? text() : text ?? JSON.stringify(value),
  });
}

/** The events of a gateway answer, one per data line. */
async function events(response) {
  const text = await response.text();
  return text.split('\n').filter((line) => line.startsWith('data: ')).map((line) => JSON.parse(line.slice(6)));
}

describe('the AI gateway of the local server', () => {
  for (const [name, options, status, error] of [
    ['a signed-out page', { cookie: null }, 401, 'Non connecté.'],
    ['a request without the CSRF token', { csrf: null }, 403, 'Jeton CSRF invalide.'],
    ['a wrong CSRF token', { csrf: 'nope' }, 403, 'Jeton CSRF invalide.'],
    ['a body that is not JSON', { text: '{oops' }, 400, 'Requête invalide.'],
    ['a prompt that is not text', { text: () => JSON.stringify(body({ prompt: 5 })) }, 400, 'Requête invalide.'],
  ]) {
    it(`refuses ${name}`, async () => {
      const before = peer.requests.length;
      const response = await post(body(), options);
      assert.equal(response.status, status);
      assert.deepEqual(await response.json(), { error });
      assert.equal(peer.requests.length, before, 'nothing reached the provider');
    });
  }

  it('streams an OpenAI-compatible answer as delta events ending with done, with the key sent on', async () => {
    peer.handle = streamOpenAi(['Bon', 'jour']);
    const response = await post(body({ model: ' gpt ' }));
    assert.equal(response.status, 200);
    assert.deepEqual(await events(response), [{ delta: 'Bon' }, { delta: 'jour' }, { done: true }]);
    const upstream = peer.posts().at(-1);
    assert.equal(upstream.headers.authorization, 'Bearer sk-1');
    assert.equal(JSON.parse(upstream.body).model, 'gpt');
  });

  it('streams a Messages API answer', async () => {
    peer.handle = streamAnthropic(['Sa', 'lut']);
    assert.deepEqual(await events(await post(body({ provider: 'anthropic', baseUrl: peer.url }))), [{ delta: 'Sa' }, { delta: 'lut' }, { done: true }]);
  });

  it('reports the provider’s failure as an error event', async () => {
    peer.handle = (_r, res) => answer(res, 400, '{"error":{"message":"modèle inconnu"}}');
    assert.deepEqual(await events(await post(body())), [{ error: 'Le serveur IA a répondu 400 — modèle inconnu' }]);
  });

  it('runs this machine’s "Claude Code" tool for the claude-code provider', async () => {
    const parent = mkdtempSync(join(tmpdir(), 'orvanne-gw-claude-'));
    const standIn = makeClaudeStandIn(parent);
    const path = process.env.PATH;
    process.env.PATH = `${standIn.dir}:${path}`;
    try {
      standIn.go();
      const got = await events(await post(body({ provider: 'claude-code', model: '', system: '' })));
      assert.equal(got.map((e) => e.delta ?? '').join(''), 'Voilà une idée');
      assert.deepEqual(got.at(-1), { done: true });
      assert.deepEqual(standIn.seen(), { args: EXPECTED_ARGS, input: 'P' });
      standIn.mode('fail-loud');
      assert.deepEqual(await events(await post(body({ provider: 'claude-code' }))), [{ error: 'Erreur : non connecté à Claude.' }]);
    } finally {
      process.env.PATH = path;
      rmSync(parent, { recursive: true, force: true });
    }
  });
});
