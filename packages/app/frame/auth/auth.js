// The web page's sign-in with its own server: session check, login, logout and the CSRF token.
import { getCsrfToken, setCsrfToken } from '../../platform/csrf.js';
import { isDesktopShell } from '../../platform/desktop-shell.js';

export { authHeaders } from '../../platform/csrf.js';

/** Whether the page runs as a plain web page, outside the desktop shell. */
export const isWeb = !isDesktopShell;

const nonEmptyText = (value) => (typeof value === 'string' && value !== '' ? value : null);

function takeCsrf(body) {
  const token = nonEmptyText(body?.csrf);
  if (token) setCsrfToken(token);
}

async function readObject(response) {
  const body = await response.json();
  return body && typeof body === 'object' && !Array.isArray(body) ? body : {};
}

/** { authenticated, loginEnabled } of the page's session; rejects without an answer or without JSON. */
export async function fetchMe() {
  const response = await fetch('/auth/me', { credentials: 'same-origin' });
  const body = await readObject(response);
  takeCsrf(body);
  return { authenticated: body.authenticated === true, loginEnabled: body.loginEnabled === true };
}

/** Signs in; resolves to { ok: true, user } or { ok: false, error }; rejects without an answer. */
export async function login(username, password) {
  const response = await fetch('/auth/login', {
    method: 'POST',
    credentials: 'same-origin',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username, password }),
  });
  let body;
  try {
    body = await readObject(response);
  } catch {
    body = {};
  }
  if (response.ok) {
    takeCsrf(body);
    return { ok: true, user: typeof body.user === 'string' ? body.user : '' };
  }
  return { ok: false, error: nonEmptyText(body.error) ?? `Échec (${response.status})` };
}

/**
 * Signs out; the CSRF token is forgotten whatever the outcome. A server that answers that the page
 * is not signed in (401) has no session left to end; any other failure rejects.
 */
export async function logout() {
  try {
    const token = getCsrfToken();
    const response = await fetch('/auth/logout', { method: 'POST', credentials: 'same-origin', headers: token ? { 'X-CSRF-Token': token } : {} });
    if (!response.ok && response.status !== 401) throw new Error(`Échec de la déconnexion (${response.status})`);
  } finally {
    setCsrfToken(null);
  }
}
