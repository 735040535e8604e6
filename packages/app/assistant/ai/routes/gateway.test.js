// The gateway route against a local peer speaking the gateway's lines, over real HTTP.
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { answer, gate, openStream, startAiPeer } from '../../../../../tests/e2e/support/ai-peers.js';
import { setCsrfToken } from '../../../platform/csrf.js';
import { runViaGateway } from './gateway.js';

let peer;
beforeAll(async () => {
  peer = await startAiPeer(() => {});
  vi.stubGlobal('location', new URL(`${peer.url}/app/`));
});
afterAll(async () => {
  vi.unstubAllGlobals();
  await peer.close();
});

const settings = { provider: 'anthropic', baseUrl: ' https://x/ ', apiKey: ' k ', model: ' m ' };
const line = (event) => `data: ${JSON.stringify(event)}\n\n`;
const lines = (text) => (_r, res) => {
  openStream(res);
  res.end(text);
};

function ask(request = {}) {
  const pieces = [];
  const done = runViaGateway(settings, { system: ' S ', prompt: ' P ', onChunk: (p) => pieces.push(p), ...request });
  return { pieces, done };
}

describe('the server’s AI gateway', () => {
  it('posts the request in its fixed order with the CSRF header, and streams the pieces', async () => {
    setCsrfToken('jeton');
    const second = gate();
    peer.handle = async (_r, res) => {
      openStream(res);
      res.write(line({ delta: 'Bon' }));
      await second.opened;
      res.end(line({ delta: 'jour', done: true }) + line({ delta: 'après' }));
    };
    const { pieces, done } = ask();
    await expect.poll(() => pieces).toEqual(['Bon']);
    second.open();
    expect(await done).toBe('Bonjour');
    const post = peer.posts().at(-1);
    expect(post.path).toBe('/api/v1/ai/chat');
    expect(post.headers['x-csrf-token']).toBe('jeton');
    expect(post.headers['content-type']).toBe('application/json');
    expect(post.body).toBe('{"provider":"anthropic","system":" S ","prompt":" P ","model":"m","baseUrl":"https://x/","apiKey":"k"}');
    setCsrfToken(null);
  });

  it.each([
    ['a last line without its final newline', `${line({ delta: 'a' })}data: {"done":true}`, 'a'],
    ['event names, comments and broken JSON', `event: x\n: c\ndata: {oops\n${line({ delta: 'a' })}${line({ done: true })}`, 'a'],
    ['fields that are not text', `${line({ delta: 5, error: { m: 1 } })}${line({ delta: 'a', done: 'yes' })}${line({ done: true })}`, 'a'],
  ])('reads %s', async (_name, body, expected) => {
    peer.handle = lines(body);
    expect(await ask().done).toBe(expected);
  });

  it.each([
    ['an event with an error', lines(`${line({ delta: 'a' })}${line({ error: 'Quota du serveur atteint.' })}`), 'Quota du serveur atteint.'],
    ['a stream without done', lines(line({ delta: 'a' })), 'La réponse de la passerelle IA s’est interrompue avant la fin.'],
    ['an HTML page with status 200', (_r, res) => answer(res, 200, '<!doctype html><p>Accueil</p>', 'text/html'), 'La passerelle IA a répondu sans flux de réponse lisible.'],
    ['a refusal with a JSON error', (_r, res) => answer(res, 403, '{"error":"Jeton CSRF invalide."}'), 'Jeton CSRF invalide.'],
    ['a refusal whose error is not text', (_r, res) => answer(res, 400, '{"error":{"message":"x"}}'), 'La passerelle IA a répondu 400.'],
    ['a refusal that is not JSON', (_r, res) => answer(res, 502, 'Bad Gateway', 'text/plain'), 'La passerelle IA a répondu 502.'],
  ])('fails on %s', async (_name, handle, message) => {
    peer.handle = handle;
    const error = await ask().done.catch((e) => e);
    expect(error.message).toBe(message);
  });
});
