/** The sync login over HTTP: credentials in, a token or a French error out. */
import { readObjectBody } from '../../platform/object-body.js';

export const LOGIN_TEXT = Object.freeze({
  wrongCredentials: 'Identifiants incorrects.',
  locked: 'Connexions désactivées sur le serveur.',
  tooManyAttempts: 'Trop de tentatives, réessayez dans quelques minutes.',
  unreachable: "Serveur injoignable. Vérifiez l'adresse et votre connexion.",
});

const nonEmptyText = (value) => (typeof value === 'string' && value !== '' ? value : null);

function failureText(status, body) {
  if (status === 401) return LOGIN_TEXT.wrongCredentials;
  if (status === 403) return nonEmptyText(body.error) ?? LOGIN_TEXT.locked;
  if (status === 429) return LOGIN_TEXT.tooManyAttempts;
  return nonEmptyText(body.error) ?? `Échec de connexion (${status}).`;
}

/**
 * Posts the credentials to `httpBase`/auth/login; resolves to { ok: true, token } or
 * { ok: false, error, reachable }. Never rejects.
 */
export async function requestSyncToken({ httpBase, username, password }, fetchImpl = globalThis.fetch) {
  let response;
  try {
    response = await fetchImpl(`${httpBase}/auth/login`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ username, password, client: 'desktop' }),
    });
  } catch {
    return { ok: false, error: LOGIN_TEXT.unreachable, reachable: false };
  }
  const body = await readObjectBody(response);
  const token = nonEmptyText(body.token);
  if (response.status >= 200 && response.status <= 299 && token) return { ok: true, token };
  return { ok: false, error: failureText(response.status, body), reachable: true };
}
