import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { answer, startAiPeer } from '../../../../tests/e2e/support/ai-peers.js';
import { NO_TRANSCRIPTION_TEXT, transcribeAudioWith } from './transcribe.js';

let peer;
beforeAll(async () => {
  peer = await startAiPeer(() => {});
});
afterAll(() => peer.close());

const recording = new Blob([new Uint8Array([1, 2])], { type: 'audio/webm;codecs=opus' });
const settings = (patch = {}) => ({ provider: 'local', enabled: true, baseUrl: `${peer.url}/v1`, apiKey: '', transcriptionModel: 'whisper-large', ...patch });

describe('dictation’s transcription', () => {
  it.each(['anthropic', 'claude-code'])('is refused for %s without any request', async (provider) => {
    const before = peer.requests.length;
    await expect(transcribeAudioWith(settings({ provider }), recording)).rejects.toThrow(NO_TRANSCRIPTION_TEXT);
    expect(peer.requests.length).toBe(before);
  });

  it('sends the form without a key when there is none and returns the trimmed text', async () => {
    peer.handle = (_r, res) => answer(res, 200, '{"text":" Salut "}');
    expect(await transcribeAudioWith(settings(), recording)).toBe('Salut');
    const post = peer.posts().at(-1);
    expect(post.headers.authorization).toBeUndefined();
    expect(post.form.get('model')).toBe('whisper-large');
    expect(post.form.get('file').name).toBe('dictee.webm');
  });

  it.each([
    ['a JSON error', 400, '{"error":{"message":"fichier trop court"}}', 'Transcription refusée (400) — fichier trop court'],
    ['a plain-text body', 500, 'oops', 'Transcription refusée (500)'],
  ])('a refusal with %s', async (_name, status, body, message) => {
    peer.handle = (_r, res) => answer(res, status, body);
    await expect(transcribeAudioWith(settings(), recording)).rejects.toThrow(message);
  });

  it.each([
    ['no text member', '{}', ''],
    ['a text member that is not text', '{"text":{"a":1}}', ''],
  ])('an answer with %s gives an empty transcript', async (_name, body, text) => {
    peer.handle = (_r, res) => answer(res, 200, body);
    expect(await transcribeAudioWith(settings(), recording)).toBe(text);
  });

  it('an answer that is not JSON is a clear error', async () => {
    peer.handle = (_r, res) => answer(res, 200, '<html>', 'text/html');
    await expect(transcribeAudioWith(settings(), recording)).rejects.toThrow('Réponse illisible du service de transcription.');
  });
});
