// What the stream routes share: the detail of a refused request and the reading of a streamed
// answer, a cancel reported as such.
import { AI_ERROR_TEXT, toFriendlyAiError } from '../friendly-error.js';
import { readDataLines } from '../event-stream.js';

const DETAIL_MAX_CHARS = 200;

/**
 * The detail of an error body: the `message` of its `error` object when that is a text, else the
 * first characters of a JSON body; nothing for a body that is not JSON.
 */
export function errorDetail(body) {
  let parsed;
  try {
    parsed = JSON.parse(body);
  } catch {
    return '';
  }
  const message = parsed && typeof parsed === 'object' ? parsed.error?.message : undefined;
  if (typeof message === 'string' && message !== '') return message;
  return body.slice(0, DETAIL_MAX_CHARS);
}

/** Sends a request; a failure of the request itself becomes its French sentence. */
export async function send(url, init) {
  try {
    return await fetch(url, init);
  } catch (err) {
    throw toFriendlyAiError(err);
  }
}

/** The body as text, or empty when it cannot be read. */
export async function bodyText(response) {
  try {
    return await response.text();
  } catch {
    return '';
  }
}

/**
 * Reads a streamed answer's data lines into `onPayload`. A cancel while reading ends with the
 * cancel's sentence; any other failure (a dropped connection) reaches the caller unchanged.
 */
export async function readStream(body, signal, onPayload) {
  try {
    return await readDataLines(body, onPayload);
  } catch (err) {
    if (signal?.aborted) throw new Error(AI_ERROR_TEXT.cancelled);
    throw err;
  }
}
