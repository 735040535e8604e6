// Every provider in a plain web page: the request goes to the page's own server, which answers
// with one JSON event per "data:" line.
import { authHeaders } from '../../../platform/csrf.js';
import { parsePayload, textMember } from '../event-stream.js';
import { bodyText, readStream, send } from './server-answer.js';

export const GATEWAY_PATH = '/api/v1/ai/chat';

export const GATEWAY_TEXT = Object.freeze({
  noBody: 'Réponse sans contenu de la passerelle IA.',
  noEvent: 'La passerelle IA a répondu sans flux de réponse lisible.',
  cut: 'La réponse de la passerelle IA s’est interrompue avant la fin.',
});

const trimmed = (text) => String(text ?? '').trim();

/** Asks the page's server; pieces go to `onChunk`, the promise holds the whole answer. */
export async function runViaGateway(settings, { system, prompt, signal, onChunk }) {
  const response = await send(new URL(GATEWAY_PATH, globalThis.location.href), {
    method: 'POST',
    headers: authHeaders(true),
    credentials: 'same-origin',
    signal,
    body: JSON.stringify({
      provider: settings.provider,
      system,
      prompt,
      model: trimmed(settings.model),
      baseUrl: trimmed(settings.baseUrl),
      apiKey: trimmed(settings.apiKey),
    }),
  });
  if (!response.ok) {
    const error = textMember(parsePayload(await bodyText(response)), 'error');
    throw new Error(error || `La passerelle IA a répondu ${response.status}.`);
  }
  if (!response.body) throw new Error(GATEWAY_TEXT.noBody);
  let answer = '';
  let failure = '';
  const { stopped, lines } = await readStream(response.body, signal, (payload) => {
    const event = parsePayload(payload);
    failure = textMember(event, 'error');
    if (failure) return true;
    const piece = textMember(event, 'delta');
    if (piece) {
      answer += piece;
      onChunk?.(piece);
    }
    return event?.done === true;
  });
  if (failure) throw new Error(failure);
  if (!stopped) throw new Error(lines === 0 ? GATEWAY_TEXT.noEvent : GATEWAY_TEXT.cut);
  return answer;
}
