// Chat completions of any OpenAI-compatible server, streamed.
import { parsePayload, textMember } from '../event-stream.js';
import { bodyText, errorDetail, readStream, send } from './server-answer.js';

export const OPENAI_TEXT = Object.freeze({
  noBody: 'Réponse sans contenu du serveur IA.',
  noEvent: 'Le serveur IA a répondu sans flux de réponse lisible — vérifiez l’adresse.',
  cut: 'La réponse du serveur IA s’est interrompue avant la fin.',
});

/** The address of `path` under the base address: trimmed, without its trailing "/". */
export function apiAddress(baseUrl, path) {
  return `${String(baseUrl ?? '').trim().replace(/\/+$/, '')}${path}`;
}

/** The request headers: the JSON type, and the key when there is one. */
export function bearer(apiKey) {
  const key = String(apiKey ?? '').trim();
  return key === '' ? {} : { Authorization: `Bearer ${key}` };
}

function deltaText(event) {
  const choice = Array.isArray(event?.choices) ? event.choices[0] : undefined;
  return textMember(choice?.delta, 'content');
}

/** Asks an OpenAI-compatible server; pieces go to `onChunk`, the promise holds the whole answer. */
export async function runOpenAiCompatible(settings, { system, prompt, signal, onChunk }) {
  const response = await send(apiAddress(settings.baseUrl, '/chat/completions'), {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...bearer(settings.apiKey) },
    body: JSON.stringify({
      model: String(settings.model ?? '').trim(),
      stream: true,
      messages: [
        { role: 'system', content: system },
        { role: 'user', content: prompt },
      ],
    }),
    signal,
  });
  if (!response.ok) {
    const detail = errorDetail(await bodyText(response));
    throw new Error(`Le serveur IA a répondu ${response.status}${detail ? ` — ${detail}` : ''}`);
  }
  if (!response.body) throw new Error(OPENAI_TEXT.noBody);
  let answer = '';
  const { stopped, lines } = await readStream(response.body, signal, (payload) => {
    if (payload === '[DONE]') return true;
    const piece = deltaText(parsePayload(payload));
    if (piece) {
      answer += piece;
      onChunk?.(piece);
    }
    return false;
  });
  if (!stopped) throw new Error(lines === 0 ? OPENAI_TEXT.noEvent : OPENAI_TEXT.cut);
  return answer;
}
