import { afterEach, describe, expect, it } from 'vitest';
import { setCsrfToken } from '../../platform/csrf.js';
import { isConversationId, isVexloReachable, readConversation, vexloApi, VexloError, vexloRequest } from './vexlo-client.js';

const SESSION = { httpBase: 'https://srv.example:8443', token: 'jeton-1' };

/** A fetch that records its calls and answers `status` with `body` (a text, sent as it is). */
function fakeFetch(status = 200, body = '{}') {
  const calls = [];
  const fetchImpl = async (url, init) => {
    calls.push({ url, init });
    return new Response(body, { status });
  };
  return { calls, fetchImpl };
}

afterEach(() => setCsrfToken(null));

describe('reaching the service', () => {
  it.each([
    ['a web page', false, null, true],
    ['the desktop program with a sync session', true, SESSION, true],
    ['the desktop program without one', true, null, false],
  ])('%s', (_name, desktop, session, reachable) => {
    expect(isVexloReachable(desktop, session)).toBe(reachable);
  });

  it('goes from the desktop program to the session’s server with its token, no cookie', async () => {
    const { calls, fetchImpl } = fakeFetch(200, '{"ok":true}');
    await vexloRequest('POST', '/chat/conversations', { message: 'Salut' }, { fetchImpl, desktop: true, session: SESSION });
    expect(calls).toEqual([
      {
        url: 'https://srv.example:8443/api/v1/vexlo/chat/conversations',
        init: { method: 'POST', credentials: 'omit', headers: { Authorization: 'Bearer jeton-1', 'Content-Type': 'application/json' }, body: '{"message":"Salut"}' },
      },
    ]);
  });

  it('fails at once in the desktop program without a session, sending nothing', async () => {
    const { calls, fetchImpl } = fakeFetch();
    const failure = vexloRequest('GET', '/status', undefined, { fetchImpl, desktop: true, session: null });
    await expect(failure).rejects.toMatchObject({ message: 'Connectez la synchronisation à votre serveur Orvanne pour parler à Vexlo.', status: 0 });
    expect(calls).toEqual([]);
  });

  it('goes from a web page to its own origin with the CSRF header, the JSON type only with a body', async () => {
    setCsrfToken('csrf-1');
    const { calls, fetchImpl } = fakeFetch();
    await vexloRequest('GET', '/status', undefined, { fetchImpl, desktop: false });
    await vexloRequest('POST', '/x', { message: 'a' }, { fetchImpl, desktop: false });
    expect(calls[0]).toEqual({ url: '/api/v1/vexlo/status', init: { method: 'GET', credentials: 'same-origin', headers: { 'X-CSRF-Token': 'csrf-1' } } });
    expect(calls[1].init.headers).toEqual({ 'Content-Type': 'application/json', 'X-CSRF-Token': 'csrf-1' });
  });
});

describe('the answers', () => {
  it.each([
    ['the error member', 403, '{"error":"Refusé.","message":"autre"}', 'Refusé.'],
    ['the message member when error is empty', 400, '{"error":"","message":"Mauvaise question."}', 'Mauvaise question.'],
    ['the status for a 500 without body', 500, '', 'Erreur 500'],
    ['the status when the members are no texts', 502, '{"error":{"x":1},"message":42}', 'Erreur 502'],
    ['the status for a body that is an array', 404, '["Perdu"]', 'Erreur 404'],
  ])('a failed status gives %s', async (_name, status, body, message) => {
    const { fetchImpl } = fakeFetch(status, body);
    const failure = vexloRequest('GET', '/status', undefined, { fetchImpl, desktop: false });
    await expect(failure).rejects.toBeInstanceOf(VexloError);
    await expect(failure).rejects.toMatchObject({ message, status });
  });

  it('says the server cannot be reached when the request itself fails', async () => {
    const fetchImpl = async () => {
      throw new TypeError('Failed to fetch');
    };
    await expect(vexloRequest('GET', '/status', undefined, { fetchImpl, desktop: false })).rejects.toMatchObject({ message: 'Serveur Orvanne injoignable.', status: 0 });
  });

  it('takes a body that is no JSON as an empty object', async () => {
    const { fetchImpl } = fakeFetch(200, '<html>');
    await expect(vexloRequest('GET', '/status', undefined, { fetchImpl, desktop: false })).resolves.toEqual({});
    await expect(vexloApi.status({ fetchImpl, desktop: false })).resolves.toEqual({ notes: false });
  });

  it('reads only well-typed fields of a conversation', () => {
    const conversation = readConversation({
      messages: [
        { id: 'm1', role: 'user', content: 'NAS ?' },
        { id: 'm2', role: 'assistant', content: { html: '<b>' }, engine: 7, durationMs: '12' },
        { id: 'm3', role: 'system', content: 'caché' },
        null,
        { id: 3, role: 'assistant', content: 'Plein.', engine: 'ollama-pc', durationMs: 2500 },
      ],
      progress: { engine: ['claude-code'], tools: ['df', 4, null, 'smart'] },
    });
    expect(conversation).toEqual({
      messages: [
        { id: 'm1', role: 'user', content: 'NAS ?' },
        { id: 'm2', role: 'assistant', content: '' },
        { id: 'message-4', role: 'assistant', content: 'Plein.', engine: 'ollama-pc', durationMs: 2500 },
      ],
      progress: { tools: ['df', 'smart'] },
    });
    expect(readConversation({ messages: 'x', progress: 'busy' })).toEqual({ messages: [], progress: null });
  });
});

describe('conversation ids in paths', () => {
  it.each([
    ['', false],
    ['.', false],
    ['..', false],
    [42, false],
    [null, false],
    ['...', true],
    ['a/b', true],
  ])('%j may name a conversation: %s', (id, ok) => {
    expect(isConversationId(id)).toBe(ok);
  });

  it('encodes an id as one path segment', async () => {
    const { calls, fetchImpl } = fakeFetch(200, '{"messages":[],"progress":null}');
    await vexloApi.get('../status?x=1#y', { fetchImpl, desktop: false });
    await vexloApi.post('a/b', 'Salut', { fetchImpl, desktop: false });
    expect(calls.map((call) => call.url)).toEqual([
      '/api/v1/vexlo/chat/conversations/..%2Fstatus%3Fx%3D1%23y',
      '/api/v1/vexlo/chat/conversations/a%2Fb/messages',
    ]);
  });

  it.each(['', '.', '..', undefined])('never sends a request for the id %j', async (id) => {
    const { calls, fetchImpl } = fakeFetch();
    await expect(vexloApi.get(id, { fetchImpl, desktop: false })).rejects.toBeInstanceOf(VexloError);
    await expect(vexloApi.saveToNotes(id, { fetchImpl, desktop: false })).rejects.toBeInstanceOf(VexloError);
    expect(calls).toEqual([]);
  });

  it.each([['..'], [''], [12], [undefined]])('refuses a started conversation whose id is %j', async (conversationId) => {
    const { fetchImpl } = fakeFetch(201, JSON.stringify({ conversationId }));
    await expect(vexloApi.start('Salut', { fetchImpl, desktop: false })).rejects.toMatchObject({ message: 'Réponse de Vexlo inutilisable.' });
  });

  it('gives the folder of a save only when it is a text', async () => {
    const { fetchImpl } = fakeFetch(200, '{"folder":{"name":"x"}}');
    await expect(vexloApi.saveToNotes('c1', { fetchImpl, desktop: false })).resolves.toEqual({ folder: '' });
  });
});
