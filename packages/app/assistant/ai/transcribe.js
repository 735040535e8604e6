// Dictation's speech to text: always straight to an OpenAI-compatible provider.
import { toFriendlyAiError } from './friendly-error.js';
import { NO_TRANSCRIPTION_PROVIDERS, DEFAULT_TRANSCRIPTION_MODEL } from './providers.js';
import { apiAddress, bearer } from './routes/openai-compatible.js';
import { bodyText, errorDetail, send } from './routes/server-answer.js';
import { getAiSettings } from './ai-settings.js';

export const NO_TRANSCRIPTION_TEXT =
  'La transcription vocale nécessite un fournisseur compatible OpenAI (OpenAI ou serveur local Whisper). Changez de fournisseur dans Réglages → Intelligence artificielle.';

export const UNREADABLE_TRANSCRIPT_TEXT = 'Réponse illisible du service de transcription.';

/** The file name of a recording, after its type. */
export function recordingName(type) {
  const kind = String(type ?? '');
  if (kind.includes('mp4')) return 'dictee.mp4';
  if (kind.includes('ogg')) return 'dictee.ogg';
  return 'dictee.webm';
}

/** Turns a recording (a Blob) into text with the settings in force; resolves with the trimmed text. */
export function transcribeAudio(recording, signal) {
  return transcribeAudioWith(getAiSettings(), recording, signal);
}

/** The same, with the given settings. */
export async function transcribeAudioWith(settings, recording, signal) {
  if (NO_TRANSCRIPTION_PROVIDERS.has(settings.provider)) throw new Error(NO_TRANSCRIPTION_TEXT);
  const form = new FormData();
  form.append('file', recording, recordingName(recording?.type));
  form.append('model', String(settings.transcriptionModel ?? '').trim() || DEFAULT_TRANSCRIPTION_MODEL);
  form.append('response_format', 'json');
  const response = await send(apiAddress(settings.baseUrl, '/audio/transcriptions'), {
    method: 'POST',
    headers: bearer(settings.apiKey),
    body: form,
    signal,
  });
  if (!response.ok) {
    const detail = errorDetail(await bodyText(response));
    throw new Error(`Transcription refusée (${response.status})${detail ? ` — ${detail}` : ''}`);
  }
  let answer;
  try {
    answer = await response.json();
  } catch (err) {
    if (signal?.aborted) throw toFriendlyAiError(err);
    throw new Error(UNREADABLE_TRANSCRIPT_TEXT);
  }
  const text = answer && typeof answer === 'object' ? answer.text : undefined;
  return typeof text === 'string' ? text.trim() : '';
}
