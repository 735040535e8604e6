// One French sentence for each way an AI request can fail.
import {
  APIConnectionError,
  APIError,
  APIUserAbortError,
  AuthenticationError,
  RateLimitError,
} from '@anthropic-ai/sdk';

export const AI_ERROR_TEXT = Object.freeze({
  cancelled: 'Requête annulée.',
  badKey: 'Clé API invalide (401).',
  quota: 'Quota atteint (429) — réessayez dans un instant.',
  unreachable: 'Serveur IA injoignable — vérifiez l’adresse et votre réseau.',
  unreachableFetch: 'Serveur IA injoignable — vérifiez l’adresse (et CORS pour un serveur local, ex. OLLAMA_ORIGINS=*).',
});

const isAbort = (value) =>
  (value instanceof Error || (typeof DOMException !== 'undefined' && value instanceof DOMException)) && value.name === 'AbortError';

/** The error to show for a failed AI request: one French sentence, or the error itself. */
export function toFriendlyAiError(value) {
  if (isAbort(value) || value instanceof APIUserAbortError) return new Error(AI_ERROR_TEXT.cancelled);
  if (value instanceof AuthenticationError) return new Error(AI_ERROR_TEXT.badKey);
  if (value instanceof RateLimitError) return new Error(AI_ERROR_TEXT.quota);
  if (value instanceof APIConnectionError) return new Error(AI_ERROR_TEXT.unreachable);
  if (value instanceof APIError) return new Error(`Erreur API (${value.status ?? '?'}) : ${value.message}`);
  if (value instanceof TypeError) return new Error(AI_ERROR_TEXT.unreachableFetch);
  if (value instanceof Error) return value;
  return new Error(String(value));
}
