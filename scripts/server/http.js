// Small helpers shared by the server's routes: JSON answers, JSON bodies and cookies.

/** Largest request body read; the sign-in request is a few hundred bytes. */
const MAX_BODY_BYTES = 16 * 1024;

/** A request whose body cannot be used; `status` is the answer to give. */
export class BodyError extends Error {
  constructor(status) {
    super(`unusable body (${status})`);
    this.status = status;
  }
}

/** Answers `body` as JSON with `status`; the answer is never cached. */
export function sendJson(res, status, body, headers = {}) {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    ...headers,
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
  });
  res.end(text);
}

/** Reads a JSON body sent with the JSON content type, up to `maxBytes`; rejects with a `BodyError` otherwise. */
export async function readJson(req, maxBytes = MAX_BODY_BYTES) {
  const type = String(req.headers['content-type'] || '').split(';')[0].trim().toLowerCase();
  if (type !== 'application/json') throw new BodyError(415);
  const chunks = [];
  let size = 0;
  for await (const chunk of req) {
    size += chunk.length;
    if (size > maxBytes) throw new BodyError(413);
    chunks.push(chunk);
  }
  try {
    return JSON.parse(Buffer.concat(chunks).toString('utf8'));
  } catch {
    throw new BodyError(400);
  }
}

/** The value of the cookie `name` in the request, or null. */
export function readCookie(req, name) {
  const header = req.headers.cookie;
  if (typeof header !== 'string') return null;
  for (const part of header.split(';')) {
    const eq = part.indexOf('=');
    if (eq > 0 && part.slice(0, eq).trim() === name) return part.slice(eq + 1).trim();
  }
  return null;
}
