import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import { answer, gate, startAiPeer } from '../../../../tests/e2e/support/ai-peers.js';
import { routeFor, testAiConnection } from './run-ai.js';

describe('the route of a request', () => {
  it.each([
    ['claude-code', true, 'claude-code'],
    ['anthropic', true, 'anthropic'],
    ['openai', true, 'openai-compatible'],
    ['local', true, 'openai-compatible'],
    ['claude-code', false, 'gateway'],
    ['anthropic', false, 'gateway'],
    ['openai', false, 'gateway'],
  ])('%s, inside the desktop program: %s → %s', (provider, desktop, route) => {
    expect(routeFor(provider, desktop)).toBe(route);
  });
});

describe('the connection test', () => {
  let peer;
  const never = gate();
  beforeAll(async () => {
    peer = await startAiPeer(() => {});
    // A plain web page on the peer's origin: the test goes through the gateway.
    vi.stubGlobal('location', new URL(`${peer.url}/`));
  });
  afterAll(async () => {
    never.open();
    vi.unstubAllGlobals();
    await peer.close();
  });
  const settings = () => ({ provider: 'openai', baseUrl: `${peer.url}/v1`, apiKey: '', model: 'm' });

  it('asks for « OK » and returns the trimmed answer', async () => {
    peer.handle = (_r, res) => answer(res, 200, 'data: {"delta":" O"}\ndata: {"delta":"K \\n","done":true}\n', 'text/event-stream');
    expect(await testAiConnection(settings())).toBe('OK');
    expect(JSON.parse(peer.posts().at(-1).body)).toMatchObject({
      system: 'Tu es un assistant de test. Réponds uniquement « OK ».',
      prompt: 'Réponds uniquement « OK ».',
    });
  });

  it('says that a server that never answers timed out, not that it was cancelled', async () => {
    peer.handle = () => never.opened;
    const error = await testAiConnection(settings(), 50).catch((e) => e);
    expect(error.message).toBe('Le serveur IA n’a pas répondu dans les 30 secondes.');
  });
});
