// A scripted stand-in for the assistant service "Vexlo" on the page's server: conversations kept
// in memory whose progress moves through fixed steps (no engine, then an engine with its tools)
// to an answer. Each step is shown to at least one read before the next, after its delay, so the
// page's polling sees every step. Tests configure the steps, make requests fail, and read the log.
import { randomUUID } from 'node:crypto';
import { corsHeaders } from './cors.js';
import { BodyError, readJson, sendJson } from './http.js';

export const VEXLO_PATH = '/api/v1/vexlo';
const MAX_MESSAGE_LENGTH = 8000;
const INVALID_TEXT = 'Requête invalide.';
const MISSING_TEXT = 'Conversation introuvable.';
const BUSY_TEXT = 'Vexlo répond déjà à cette conversation.';

/** The steps of a default conversation: the engine is chosen, consults its tools, then answers. */
export const DEFAULT_VEXLO_SCRIPT = Object.freeze({
  steps: [
    { afterMs: 0, progress: { tools: [] } },
    { afterMs: 500, progress: { engine: 'claude-code', tools: ['inventaire', 'nas.df', 'proxmox.status', 'notes.search'] } },
  ],
  answer: { afterMs: 500, engine: 'claude-code', durationMs: 2500, content: (question) => `Réponse à « ${question} ».` },
  notes: true,
  folder: 'Vexlo',
});

const ROUTES = [
  { method: 'GET', pattern: /^\/status$/, kind: 'status' },
  { method: 'POST', pattern: /^\/chat\/conversations$/, kind: 'start' },
  { method: 'GET', pattern: /^\/chat\/conversations\/([^/]+)$/, kind: 'read' },
  { method: 'POST', pattern: /^\/chat\/conversations\/([^/]+)\/messages$/, kind: 'post' },
  { method: 'POST', pattern: /^\/chat\/conversations\/([^/]+)\/save-to-notes$/, kind: 'save' },
];

function bearerOf(req) {
  const match = /^Bearer\s+(\S+)$/.exec(String(req.headers.authorization ?? ''));
  return match ? match[1] : null;
}

/**
 * Whether the request may go on; answers the refusal when not. The desktop program sends its
 * login's token; a page sends its cookie, and its CSRF token for a change.
 */
function allowed(auth, req, res) {
  const token = bearerOf(req);
  if (token) {
    // The socket's token check, handed the token alone so that no cookie counts.
    if (auth.socketSession({ headers: {} }, new URL(`http://x/?token=${encodeURIComponent(token)}`))) return true;
    sendJson(res, 401, { error: 'Non connecté.' }, corsHeaders(req));
    return false;
  }
  if (req.method !== 'GET') return auth.allowChange(req, res);
  if (auth.socketSession(req, new URL('http://x/'))) return true;
  sendJson(res, 401, { error: 'Non connecté.' }, corsHeaders(req));
  return false;
}

/** The scripted service; `script` overrides parts of `DEFAULT_VEXLO_SCRIPT` and may change between requests. */
export function createScriptedVexlo(script = {}) {
  const conversations = new Map(); // id → { messages, stage, stageSince, stageRead, question, reads }
  const faults = [];
  const log = [];
  // `unreachable` cuts every connection, as a server that has gone away.
  const vexlo = { script: { ...DEFAULT_VEXLO_SCRIPT, ...script }, unreachable: false };

  function ask(conversation, question) {
    conversation.messages.push({ id: randomUUID(), role: 'user', content: question });
    Object.assign(conversation, { question, stage: 0, stageSince: Date.now(), stageRead: false });
  }

  // Moves on one step at most per read: the step in force was read and its successor's delay passed.
  function advance(conversation) {
    const { steps, answer } = vexlo.script;
    if (conversation.stage === null || !conversation.stageRead) return;
    const next = conversation.stage + 1;
    const wait = next < steps.length ? steps[next].afterMs : answer.afterMs;
    if (Date.now() - conversation.stageSince < wait) return;
    if (next < steps.length) {
      Object.assign(conversation, { stage: next, stageSince: Date.now(), stageRead: false });
      return;
    }
    const content = typeof answer.content === 'function' ? answer.content(conversation.question) : answer.content;
    conversation.messages.push({ id: randomUUID(), role: 'assistant', content, engine: answer.engine, durationMs: answer.durationMs });
    conversation.stage = null;
  }

  function view(conversation) {
    advance(conversation);
    const progress = conversation.stage === null ? null : vexlo.script.steps[conversation.stage].progress;
    conversation.stageRead = true;
    return { messages: conversation.messages, progress };
  }

  async function readMessage(req) {
    const body = await readJson(req);
    const message = body?.message;
    return typeof message === 'string' && message.trim() !== '' && message.length <= MAX_MESSAGE_LENGTH ? message : null;
  }

  async function answer(kind, id, req, res) {
    const headers = corsHeaders(req);
    if (kind === 'status') return sendJson(res, 200, { notes: vexlo.script.notes }, headers);
    if (kind === 'start') {
      const message = await readMessage(req);
      if (message === null) return sendJson(res, 400, { error: INVALID_TEXT }, headers);
      const conversationId = randomUUID();
      const conversation = { messages: [], stage: null, reads: [] };
      conversations.set(conversationId, conversation);
      ask(conversation, message);
      return sendJson(res, 201, { conversationId }, headers);
    }
    const conversation = conversations.get(id);
    if (!conversation) return sendJson(res, 404, { error: MISSING_TEXT }, headers);
    if (kind === 'read') {
      conversation.reads.push(Date.now());
      return sendJson(res, 200, view(conversation), headers);
    }
    if (kind === 'post') {
      const message = await readMessage(req);
      if (message === null) return sendJson(res, 400, { error: INVALID_TEXT }, headers);
      if (conversation.stage !== null) return sendJson(res, 409, { error: BUSY_TEXT }, headers);
      ask(conversation, message);
      return sendJson(res, 202, { ok: true }, headers);
    }
    return sendJson(res, 200, { folder: vexlo.script.folder }, headers);
  }

  function takeFault(kind) {
    const index = faults.findIndex((fault) => fault.kind === kind);
    return index < 0 ? null : faults.splice(index, 1)[0];
  }

  return Object.assign(vexlo, {
    /** Every request as { method, kind, path, authorization, csrf, cookie }, in order. */
    log,
    /** The conversation of an id, or undefined. */
    conversation: (id) => conversations.get(id),
    /** The times (ms since the epoch) at which a conversation was read. */
    reads: (id) => conversations.get(id)?.reads ?? [],
    /** Forgets a conversation, as when the service deletes it. */
    remove: (id) => conversations.delete(id),
    /**
     * Answers the next request of `kind` ("status", "start", "read", "post", "save") with
     * { status, body }: no body when `body` is undefined.
     */
    answerNext(kind, fault) {
      faults.push({ kind, fault });
    },

    /** Answers the service's paths; false for any other path. */
    async handle(req, res, pathname, auth) {
      if (pathname !== VEXLO_PATH && !pathname.startsWith(`${VEXLO_PATH}/`)) return false;
      const rest = pathname.slice(VEXLO_PATH.length);
      const route = ROUTES.find((entry) => entry.pattern.test(rest));
      if (!route) {
        sendJson(res, 404, { error: INVALID_TEXT }, corsHeaders(req));
        return true;
      }
      if (req.method !== route.method) {
        res.writeHead(405, { ...corsHeaders(req), Allow: route.method, 'Content-Length': 0 }).end();
        return true;
      }
      const encodedId = route.pattern.exec(rest)[1];
      let id;
      try {
        id = encodedId === undefined ? undefined : decodeURIComponent(encodedId);
      } catch {
        sendJson(res, 400, { error: INVALID_TEXT }, corsHeaders(req));
        return true;
      }
      log.push({
        method: req.method,
        kind: route.kind,
        path: pathname,
        id,
        authorization: req.headers.authorization ?? null,
        csrf: req.headers['x-csrf-token'] ?? null,
        cookie: req.headers.cookie ?? null,
      });
      if (vexlo.unreachable) {
        req.socket.destroy();
        return true;
      }
      if (!allowed(auth, req, res)) return true;
      const fault = takeFault(route.kind);
      if (fault) {
        const text = fault.fault.body === undefined ? '' : JSON.stringify(fault.fault.body);
        res.writeHead(fault.fault.status, { ...corsHeaders(req), 'Content-Length': Buffer.byteLength(text) }).end(text);
        return true;
      }
      try {
        await answer(route.kind, id, req, res);
      } catch (err) {
        if (!(err instanceof BodyError)) throw err;
        sendJson(res, err.status, { error: INVALID_TEXT }, corsHeaders(req));
      }
      return true;
    },
  });
}
