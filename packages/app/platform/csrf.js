// The session's CSRF token of the web sign-in, and the headers that carry it. Kept below every
// layer so that the sign-in gate sets it and any request to the page's server sends it.

let csrfToken = null;

/** Remembers the session's token (a non-empty text); anything else forgets it. */
export function setCsrfToken(token) {
  csrfToken = typeof token === 'string' && token !== '' ? token : null;
}

/** The token known now, or null. */
export function getCsrfToken() {
  return csrfToken;
}

/** Headers of a request that changes something on the page's server: the JSON type and the token. */
export function authHeaders(json = true) {
  const headers = {};
  if (json) headers['Content-Type'] = 'application/json';
  if (csrfToken) headers['X-CSRF-Token'] = csrfToken;
  return headers;
}
