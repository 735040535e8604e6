// Local stand-ins for the AI providers, speaking their published wire formats on 127.0.0.1: the
// Claude Messages API's event stream, OpenAI-compatible chat completions and transcriptions.
// Each request is handed to the test's handler, which writes the answer, possibly in steps.
import http from 'node:http';

/** A promise with its resolver, for steps the test releases. */
export function gate() {
  let open;
  const opened = new Promise((resolve) => { open = resolve; });
  return { opened, open };
}

/** One Messages API event as the stream carries it. */
export function anthropicEvent(type, data) {
  return `event: ${type}\ndata: ${JSON.stringify({ type, ...data })}\n\n`;
}

/** The events of a whole Messages API answer made of `pieces`, ending with `stopReason`. */
export function anthropicAnswer(pieces, { stopReason = 'end_turn', model = 'claude-opus-4-8' } = {}) {
  return {
    head: anthropicEvent('message_start', {
      message: { id: 'msg_1', type: 'message', role: 'assistant', model, content: [], stop_reason: null, stop_sequence: null, usage: { input_tokens: 3, output_tokens: 1 } },
    }) + anthropicEvent('content_block_start', { index: 0, content_block: { type: 'text', text: '' } }),
    pieces: pieces.map((text) => anthropicEvent('content_block_delta', { index: 0, delta: { type: 'text_delta', text } })),
    tail: anthropicEvent('content_block_stop', { index: 0 }) +
      anthropicEvent('message_delta', { delta: { stop_reason: stopReason, stop_sequence: null }, usage: { output_tokens: pieces.length } }) +
      anthropicEvent('message_stop', {}),
  };
}

/** The Messages API's error body. */
export function anthropicError(type, message) {
  return JSON.stringify({ type: 'error', error: { type, message } });
}

/** One chat-completions stream line carrying `text`. */
export function openAiChunk(text) {
  return `data: ${JSON.stringify({ id: 'c1', object: 'chat.completion.chunk', choices: [{ index: 0, delta: { content: text }, finish_reason: null }] })}\n\n`;
}

export const OPENAI_DONE = 'data: [DONE]\n\n';

const SSE_HEADERS = { 'Content-Type': 'text/event-stream; charset=utf-8', 'Cache-Control': 'no-cache' };

/**
 * Starts a peer. `handle(request, res)` answers each request; `request` is { method, path,
 * headers, body (text), form (FormData of a multipart body) }. Every request, preflights included,
 * is kept in `requests`. CORS is open to any page, as the providers' public APIs allow.
 */
export async function startAiPeer(handle) {
  const requests = [];
  const sockets = new Set();
  const server = http.createServer(async (req, res) => {
    const cors = { 'Access-Control-Allow-Origin': req.headers.origin ?? '*', Vary: 'Origin' };
    const chunks = [];
    for await (const chunk of req) chunks.push(chunk);
    const raw = Buffer.concat(chunks);
    const request = { method: req.method, path: req.url, headers: req.headers, body: raw.toString('utf8') };
    if (String(req.headers['content-type'] ?? '').startsWith('multipart/form-data')) {
      request.form = await new Request('http://peer/', { method: 'POST', headers: { 'content-type': req.headers['content-type'] }, body: raw }).formData();
    }
    requests.push(request);
    if (req.method === 'OPTIONS') {
      res.writeHead(204, {
        ...cors,
        'Access-Control-Allow-Methods': 'POST, GET, OPTIONS',
        'Access-Control-Allow-Headers': req.headers['access-control-request-headers'] ?? '',
        'Access-Control-Max-Age': '0',
      }).end();
      return;
    }
    for (const [name, value] of Object.entries(cors)) res.setHeader(name, value);
    try {
      await peer.handle(request, res);
    } catch {
      res.destroy();
    }
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  const peer = {
    url,
    requests,
    handle,
    /** The requests other than preflights. */
    posts: () => requests.filter((r) => r.method !== 'OPTIONS'),
    close: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      server.close(() => resolve());
    }),
  };
  return peer;
}

/** Starts writing an event stream. */
export function openStream(res, status = 200, headers = SSE_HEADERS) {
  res.writeHead(status, headers);
  res.flushHeaders();
}

/** Answers a whole body at once. */
export function answer(res, status, body, type = 'application/json') {
  res.writeHead(status, { 'Content-Type': type, 'Content-Length': Buffer.byteLength(body) });
  res.end(body);
}

/**
 * A handler that streams the Messages API answer of `pieces`, waiting for `between[i]` (a promise)
 * before piece i + 1 when given.
 */
export function streamAnthropic(pieces, { between = [], stopReason, cut = false } = {}) {
  return async (_request, res) => {
    const events = anthropicAnswer(pieces, { stopReason });
    openStream(res);
    res.write(events.head);
    for (const [i, piece] of events.pieces.entries()) {
      if (i > 0) await between[i - 1];
      res.write(piece);
    }
    if (cut) res.end();
    else res.end(events.tail);
  };
}

/** A handler that streams chat-completion pieces, `[DONE]` at the end unless `cut`. */
export function streamOpenAi(pieces, { between = [], cut = false } = {}) {
  return async (_request, res) => {
    openStream(res);
    for (const [i, piece] of pieces.entries()) {
      if (i > 0) await between[i - 1];
      res.write(openAiChunk(piece));
    }
    res.end(cut ? '' : OPENAI_DONE);
  };
}

/** A transcription route's answer: the JSON that `response_format` "json" asks for. */
export function answerTranscript(res, text) {
  answer(res, 200, JSON.stringify({ text }));
}

/** An init script that stores the page's AI settings (without a key) before its scripts run. */
export function aiSettingsScript(settings) {
  return `localStorage.setItem('orvanne.ai', ${JSON.stringify(JSON.stringify(settings))})`;
}
