// The Messages API route through the real SDK against a local peer speaking the Messages stream.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { anthropicAnswer, anthropicError, answer, gate, openStream, startAiPeer, streamAnthropic } from '../../../../../tests/e2e/support/ai-peers.js';
import { anthropicClient, runAnthropic } from './anthropic.js';

let peer;
beforeAll(async () => {
  peer = await startAiPeer(() => {});
});
afterAll(() => peer.close());

const settings = (patch = {}) => ({ provider: 'anthropic', baseUrl: peer.url, apiKey: 'sk-ant', model: '', ...patch });

function ask(patch, request = {}) {
  const pieces = [];
  const done = runAnthropic(settings(patch), { system: 'Sys', prompt: 'Dis bonjour', onChunk: (p) => pieces.push(p), ...request });
  return { pieces, done };
}

describe('Claude Messages API', () => {
  it('streams the pieces and returns the final message, with the fallback model', async () => {
    const second = gate();
    peer.handle = streamAnthropic(['Bon', 'jour'], { between: [second.opened] });
    const before = peer.posts().length;
    const { pieces, done } = ask();
    await expect.poll(() => pieces).toEqual(['Bon']);
    second.open();
    expect(await done).toBe('Bonjour');
    const [request] = peer.posts().slice(before);
    expect(request.path).toBe('/v1/messages');
    expect(JSON.parse(request.body)).toMatchObject({
      model: 'claude-opus-4-8',
      max_tokens: 32000,
      system: 'Sys',
      messages: [{ role: 'user', content: 'Dis bonjour' }],
      stream: true,
    });
    expect(request.headers['anthropic-dangerous-direct-browser-access']).toBe('true');
    expect(request.headers['anthropic-version']).toMatch(/^\d{4}-\d{2}-\d{2}$/);
    expect(`${request.headers['x-api-key'] ?? ''} ${request.headers.authorization ?? ''}`).toContain('sk-ant');
  });

  it('keeps the public address as the SDK’s own, and uses any other one', () => {
    expect(anthropicClient(settings({ baseUrl: 'https://api.anthropic.com/' })).baseURL).toBe('https://api.anthropic.com');
    expect(anthropicClient(settings({ baseUrl: ` ${peer.url} ` })).baseURL).toBe(peer.url);
  });

  it.each([
    ['a refusal', (_r, res) => { const e = anthropicAnswer(['Non'], { stopReason: 'refusal' }); openStream(res); res.end(e.head + e.pieces.join('') + e.tail); }, 'Le modèle a refusé cette demande.'],
    ['a stream cut before message_stop', streamAnthropic(['Bon'], { cut: true }), 'La réponse de l’API Claude s’est interrompue avant la fin.'],
    ['an ordinary web page answering 200', (_r, res) => answer(res, 200, '<!doctype html><p>Bienvenue</p>', 'text/html'), 'L’API Claude a répondu sans flux de réponse lisible — vérifiez l’adresse.'],
    ['a bad key', (_r, res) => answer(res, 401, anthropicError('authentication_error', 'invalid x-api-key')), 'Clé API invalide (401).'],
    ['a quota', (_r, res) => answer(res, 429, anthropicError('rate_limit_error', 'slow')), 'Quota atteint (429) — réessayez dans un instant.'],
    ['a bad request', (_r, res) => answer(res, 400, anthropicError('invalid_request_error', 'max_tokens too large')), /^Erreur API \(400\) : .*max_tokens too large/],
  ])('fails with the sentence of %s', async (_name, handle, message) => {
    peer.handle = handle;
    await expect(ask().done).rejects.toThrow(message);
  });

  it('a cancel while it streams ends with "Requête annulée." and no later piece', async () => {
    const never = gate();
    peer.handle = streamAnthropic(['a', 'b'], { between: [never.opened] });
    const controller = new AbortController();
    const { pieces, done } = ask({}, { signal: controller.signal });
    await expect.poll(() => pieces).toEqual(['a']);
    controller.abort();
    await expect(done).rejects.toThrow(/^Requête annulée\.$/);
    never.open();
    expect(pieces).toEqual(['a']);
  });
});
