// The Claude Messages API through the Anthropic SDK, straight from the page.
import Anthropic, { AnthropicError } from '@anthropic-ai/sdk';
import { ANTHROPIC_API_URL, ANTHROPIC_FALLBACK_MODEL } from '../providers.js';
import { toFriendlyAiError } from '../friendly-error.js';

export const MAX_TOKENS = 32000;

export const ANTHROPIC_TEXT = Object.freeze({
  refusal: 'Le modèle a refusé cette demande.',
  noEvent: 'L’API Claude a répondu sans flux de réponse lisible — vérifiez l’adresse.',
  cut: 'La réponse de l’API Claude s’est interrompue avant la fin.',
});

/** The SDK client for these settings: the public address unless another one is set. */
export function anthropicClient(settings) {
  const baseUrl = String(settings.baseUrl ?? '').trim();
  return new Anthropic({
    apiKey: String(settings.apiKey ?? '').trim(),
    dangerouslyAllowBrowser: true,
    ...(baseUrl !== '' && baseUrl.replace(/\/+$/, '') !== ANTHROPIC_API_URL && { baseURL: baseUrl }),
  });
}

/** Asks the Messages API; text deltas go to `onChunk`, the promise holds the final message's text. */
export async function runAnthropic(settings, { system, prompt, signal, onChunk }) {
  let events = 0;
  let ended = false;
  try {
    const stream = anthropicClient(settings).messages.stream(
      {
        model: String(settings.model ?? '').trim() || ANTHROPIC_FALLBACK_MODEL,
        max_tokens: MAX_TOKENS,
        system,
        messages: [{ role: 'user', content: prompt }],
      },
      { signal },
    );
    stream.on('streamEvent', (event) => {
      events += 1;
      if (event?.type === 'message_stop') ended = true;
    });
    stream.on('text', (piece) => {
      if (typeof piece === 'string' && piece !== '') onChunk?.(piece);
    });
    const message = await stream.finalMessage();
    if (message.stop_reason === 'refusal') throw new Error(ANTHROPIC_TEXT.refusal);
    if (!ended) throw new Error(ANTHROPIC_TEXT.cut);
    return (Array.isArray(message.content) ? message.content : [])
      .filter((block) => block?.type === 'text' && typeof block.text === 'string')
      .map((block) => block.text)
      .join('');
  } catch (err) {
    // The SDK's plain complaint about a stream that stopped short is no API error: say it in French.
    if (Object.getPrototypeOf(err ?? {}) === AnthropicError.prototype && !signal?.aborted) {
      throw new Error(events === 0 ? ANTHROPIC_TEXT.noEvent : ANTHROPIC_TEXT.cut);
    }
    throw toFriendlyAiError(err);
  }
}
