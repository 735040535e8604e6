import { describe, expect, it } from 'vitest';
import {
  APIConnectionError,
  APIConnectionTimeoutError,
  APIError,
  APIUserAbortError,
  AuthenticationError,
  InternalServerError,
  RateLimitError,
} from '@anthropic-ai/sdk';
import { toFriendlyAiError } from './friendly-error.js';

const headers = new Headers();
const body = (message) => ({ type: 'error', error: { type: 'x', message } });

describe('the French sentence of a failed AI request', () => {
  it.each([
    ['the web view’s abort', new DOMException('The user aborted a request.', 'AbortError'), 'Requête annulée.'],
    ['the SDK’s cancel', new APIUserAbortError(), 'Requête annulée.'],
    ['a bad key', new AuthenticationError(401, body('invalid x-api-key'), undefined, headers), 'Clé API invalide (401).'],
    ['a quota', new RateLimitError(429, body('slow down'), undefined, headers), 'Quota atteint (429) — réessayez dans un instant.'],
    ['an unreachable server', new APIConnectionError({ message: 'Connection error.' }), 'Serveur IA injoignable — vérifiez l’adresse et votre réseau.'],
    ['the SDK’s time-out', new APIConnectionTimeoutError(), 'Serveur IA injoignable — vérifiez l’adresse et votre réseau.'],
    ['another status', new InternalServerError(500, body('boom'), undefined, headers), 'Erreur API (500) : 500 boom (type: x)'],
    ['an API error without status', new APIError(undefined, undefined, 'odd', undefined), 'Erreur API (?) : odd'],
    ['a refused fetch', new TypeError('Failed to fetch'), 'Serveur IA injoignable — vérifiez l’adresse (et CORS pour un serveur local, ex. OLLAMA_ORIGINS=*).'],
    ['a text', 'plain text', 'plain text'],
    ['a number', 42, '42'],
  ])('%s', (_name, value, message) => {
    const error = toFriendlyAiError(value);
    expect(error).toBeInstanceOf(Error);
    expect(error.message).toBe(message);
  });

  it('passes any other error on unchanged', () => {
    const error = new Error('Le modèle a refusé cette demande.');
    expect(toFriendlyAiError(error)).toBe(error);
  });
});
