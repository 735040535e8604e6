// Chat completions against a local peer speaking the chat-completions stream, over real HTTP.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { answer, gate, openAiChunk, openStream, OPENAI_DONE, startAiPeer, streamOpenAi } from '../../../../../tests/e2e/support/ai-peers.js';
import { runOpenAiCompatible } from './openai-compatible.js';

let peer;
beforeAll(async () => {
  peer = await startAiPeer(() => {});
});
afterAll(() => peer.close());

const settings = (patch = {}) => ({ provider: 'openai', baseUrl: `${peer.url}/v1`, apiKey: '', model: 'gpt-test', ...patch });

function ask(patch, request = {}) {
  const pieces = [];
  const done = runOpenAiCompatible(settings(patch), { system: 'Sys', prompt: 'Dis bonjour', onChunk: (p) => pieces.push(p), ...request });
  return { pieces, done };
}

/** Answers the body `text` as an event stream. */
const raw = (text, status = 200, type = 'text/event-stream') => (_r, res) => {
  openStream(res, status, { 'Content-Type': type });
  res.end(text);
};

describe('OpenAI-compatible chat completions', () => {
  it('posts the chat request to the address without its trailing slashes, with the key only when there is one', async () => {
    peer.handle = streamOpenAi(['Bon', 'jour']);
    const before = peer.posts().length;
    expect(await ask({ baseUrl: ` ${peer.url}/v1/// `, model: ' gpt-test ' }).done).toBe('Bonjour');
    await ask({ apiKey: '  sk-1  ' }).done;
    const [first, second] = peer.posts().slice(before);
    expect(first.path).toBe('/v1/chat/completions');
    expect(first.headers.authorization).toBeUndefined();
    expect(first.headers['content-type']).toBe('application/json');
    expect(JSON.parse(first.body)).toEqual({
      model: 'gpt-test',
      stream: true,
      messages: [{ role: 'system', content: 'Sys' }, { role: 'user', content: 'Dis bonjour' }],
    });
    expect(second.headers.authorization).toBe('Bearer sk-1');
  });

  it('hands each piece on as soon as its line arrives', async () => {
    const second = gate();
    peer.handle = streamOpenAi(['Premier ', 'second'], { between: [second.opened] });
    const { pieces, done } = ask();
    await expect.poll(() => pieces).toEqual(['Premier ']);
    second.open();
    expect(await done).toBe('Premier second');
    expect(pieces).toEqual(['Premier ', 'second']);
  });

  it.each([
    ['skips event names, comments, blank lines, broken JSON and pieces that are not text',
      `event: x\n: comment\n\ndata: {broken\n${openAiChunk('a')}data: {"choices":[{"delta":{"content":7}}]}\ndata: {"choices":"no"}\r\n${openAiChunk('b')}${OPENAI_DONE}`, 'ab'],
    ['stops at [DONE]', `${openAiChunk('a')}${OPENAI_DONE}${openAiChunk('after')}`, 'a'],
    ['reads a last line without its final newline', `${openAiChunk('a')}data: [DONE]`, 'a'],
    ['reads a character split between two writes', null, 'é€'],
  ])('%s', async (_name, body, expected) => {
    peer.handle = body === null
      ? async (_r, res) => {
        openStream(res);
        const bytes = Buffer.from(`${openAiChunk('é€')}${OPENAI_DONE}`);
        const cut = bytes.indexOf(Buffer.from('€')) + 1;
        res.write(bytes.subarray(0, cut));
        await new Promise((r) => setImmediate(r));
        res.end(bytes.subarray(cut));
      }
      : raw(body);
    expect(await ask().done).toBe(expected);
  });

  it.each([
    ['a stream cut before [DONE]', `${openAiChunk('a')}`, 'La réponse du serveur IA s’est interrompue avant la fin.'],
    ['an ordinary web page answering 200', '<!doctype html><p>Bienvenue</p>', 'Le serveur IA a répondu sans flux de réponse lisible — vérifiez l’adresse.'],
    ['an empty answer', '', 'Le serveur IA a répondu sans flux de réponse lisible — vérifiez l’adresse.'],
  ])('fails on %s instead of returning what came', async (_name, body, message) => {
    peer.handle = raw(body);
    await expect(ask().done).rejects.toThrow(message);
  });

  it.each([
    ['a JSON error message', 400, '{"error":{"message":"x"}}', 'Le serveur IA a répondu 400 — x'],
    ['a JSON body without a message', 400, '{"detail":"nope"}', 'Le serveur IA a répondu 400 — {"detail":"nope"}'],
    ['an error message that is not text', 400, '{"error":{"message":{"a":1}}}', 'Le serveur IA a répondu 400 — {"error":{"message":{"a":1}}}'],
    ['a long JSON body, cut', 500, JSON.stringify({ detail: 'x'.repeat(300) }), `Le serveur IA a répondu 500 — ${JSON.stringify({ detail: 'x'.repeat(300) }).slice(0, 200)}`],
    ['a plain-text body', 502, 'Bad Gateway', 'Le serveur IA a répondu 502'],
  ])('a refused request with %s', async (_name, status, body, message) => {
    peer.handle = (_r, res) => answer(res, status, body);
    const error = await ask().done.catch((e) => e);
    expect(error.message).toBe(message);
  });

  it('says that an address that answers nothing is unreachable', async () => {
    const error = await ask({ baseUrl: 'http://127.0.0.1:1/v1' }).done.catch((e) => e);
    expect(error.message).toBe('Serveur IA injoignable — vérifiez l’adresse (et CORS pour un serveur local, ex. OLLAMA_ORIGINS=*).');
  });

  it.each([['before the answer starts', false], ['while it streams', true]])('a cancel %s ends with "Requête annulée."', async (_name, streaming) => {
    const never = gate();
    peer.handle = streaming ? streamOpenAi(['a', 'b'], { between: [never.opened] }) : () => never.opened;
    const controller = new AbortController();
    const { pieces, done } = ask({}, { signal: controller.signal });
    if (streaming) await expect.poll(() => pieces).toEqual(['a']);
    else await expect.poll(() => peer.posts().length).toBeGreaterThan(0);
    controller.abort();
    await expect(done).rejects.toThrow(/^Requête annulée\.$/);
    never.open();
  });
});
