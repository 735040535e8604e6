// Cross-origin access for the desktop program only: its pages are served from its own scheme,
// so its sign-in request to this server is cross-origin. No other origin is let in.

/** The origin of the desktop program's pages. */
export const DESKTOP_ORIGIN = 'orvanne://localhost';

const ALLOWED_METHODS = 'GET, POST, OPTIONS';
const ALLOWED_HEADERS = 'Authorization, Content-Type, X-CSRF-Token';
const PREFLIGHT_MAX_AGE_S = '600';

/** The origin of this server's own pages, as the request names the server. */
export function ownOrigin(req) {
  return `http://${req.headers.host}`;
}

/** The headers every answer to the desktop program carries (none for any other origin). */
export function corsHeaders(req) {
  return req.headers.origin === DESKTOP_ORIGIN ? { 'Access-Control-Allow-Origin': DESKTOP_ORIGIN, Vary: 'Origin' } : { Vary: 'Origin' };
}

/** Answers an OPTIONS request: a preflight from the desktop program passes, anything else is refused. */
export function answerPreflight(req, res) {
  if (req.headers.origin !== DESKTOP_ORIGIN) {
    res.writeHead(403, { Vary: 'Origin', 'Content-Length': 0 }).end();
    return;
  }
  res
    .writeHead(204, {
      ...corsHeaders(req),
      'Access-Control-Allow-Methods': ALLOWED_METHODS,
      'Access-Control-Allow-Headers': ALLOWED_HEADERS,
      'Access-Control-Max-Age': PREFLIGHT_MAX_AGE_S,
    })
    .end();
}
