import { describe, expect, it } from 'vitest';
import { EMPTY_ANSWER_TEXT, runConnectionTest } from './ai-connection-test.js';

describe('the connection test', () => {
  it.each([
    ['an answer', () => Promise.resolve('OK'), { kind: 'ok' }],
    ['an empty answer', () => Promise.resolve(''), { kind: 'error', message: EMPTY_ANSWER_TEXT }],
    ['blanks only', () => Promise.resolve(' \n '), { kind: 'error', message: EMPTY_ANSWER_TEXT }],
    ['no text at all', () => Promise.resolve(undefined), { kind: 'error', message: EMPTY_ANSWER_TEXT }],
    ['an error', () => Promise.reject(new Error('Clé API invalide (401).')), { kind: 'error', message: 'Clé API invalide (401).' }],
    ['a thrown text', () => Promise.reject('Claude Code est introuvable.'), { kind: 'error', message: 'Claude Code est introuvable.' }],
  ])('%s', async (_name, test, expected) => {
    expect(await runConnectionTest({ provider: 'openai' }, test)).toEqual(expected);
  });
});
