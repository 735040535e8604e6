/**
 * The assistant service's small HTTP interface: one request function that goes to the user's
 * server (the sync login's token inside the desktop program, the page's own session otherwise),
 * and the operations the chat panel uses.
 */
import { authHeaders } from '../../platform/csrf.js';
import { readObjectBody } from '../../platform/object-body.js';
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { getSyncSession } from '../../workspace/sync/connection.js';

export const VEXLO_BASE_PATH = '/api/v1/vexlo';

export const VEXLO_TEXT = Object.freeze({
  noSync: 'Connectez la synchronisation à votre serveur Orvanne pour parler à Vexlo.',
  unreachable: 'Serveur Orvanne injoignable.',
  unusableAnswer: 'Réponse de Vexlo inutilisable.',
  unknownConversation: 'Conversation Vexlo inconnue.',
});

/** A failed request: `status` is the HTTP status, or 0 when no server answered. */
export class VexloError extends Error {
  constructor(message, status = 0) {
    super(message);
    this.name = 'VexloError';
    this.status = status;
  }
}

/** Whether the panel can talk to the service: always in a web page, with a sync session in the desktop program. */
export function isVexloReachable(desktop = isDesktopShell, session = getSyncSession()) {
  return !desktop || session != null;
}

const nonEmptyText = (value) => (typeof value === 'string' && value !== '' ? value : null);

/** Whether `id` may name a conversation in a path: a non-empty text that is no dot segment. */
export function isConversationId(id) {
  return typeof id === 'string' && id !== '' && id !== '.' && id !== '..';
}

function conversationPath(id, tail = '') {
  if (!isConversationId(id)) throw new VexloError(VEXLO_TEXT.unknownConversation, 0);
  return `/chat/conversations/${encodeURIComponent(id)}${tail}`;
}

function target(path, hasBody, desktop, session) {
  if (desktop) {
    if (!session) throw new VexloError(VEXLO_TEXT.noSync, 0);
    const headers = { Authorization: `Bearer ${session.token}` };
    if (hasBody) headers['Content-Type'] = 'application/json';
    return { url: `${session.httpBase}${VEXLO_BASE_PATH}${path}`, headers, credentials: 'omit' };
  }
  return { url: `${VEXLO_BASE_PATH}${path}`, headers: authHeaders(hasBody), credentials: 'same-origin' };
}

/**
 * Sends one request to the service; resolves with the answer's JSON object (an empty one for a
 * body that is no object) or rejects with a `VexloError`.
 */
export async function vexloRequest(method, path, body, { fetchImpl = globalThis.fetch, desktop = isDesktopShell, session = getSyncSession() } = {}) {
  const hasBody = body !== undefined;
  const { url, headers, credentials } = target(path, hasBody, desktop, session);
  let response;
  try {
    response = await fetchImpl(url, { method, headers, credentials, ...(hasBody && { body: JSON.stringify(body) }) });
  } catch {
    throw new VexloError(VEXLO_TEXT.unreachable, 0);
  }
  const answer = await readObjectBody(response);
  if (response.status < 200 || response.status > 299) {
    throw new VexloError(nonEmptyText(answer.error) ?? nonEmptyText(answer.message) ?? `Erreur ${response.status}`, response.status);
  }
  return answer;
}

/** The operations of the chat panel; each resolves with the part of the answer it uses. */
export const vexloApi = Object.freeze({
  status: (options) => vexloRequest('GET', '/status', undefined, options).then((answer) => ({ notes: answer.notes === true })),
  get: async (id, options) => readConversation(await vexloRequest('GET', conversationPath(id), undefined, options)),
  start: async (message, options) => {
    const answer = await vexloRequest('POST', '/chat/conversations', { message }, options);
    if (!isConversationId(answer.conversationId)) throw new VexloError(VEXLO_TEXT.unusableAnswer, 0);
    return { conversationId: answer.conversationId };
  },
  post: async (id, message, options) => {
    await vexloRequest('POST', conversationPath(id, '/messages'), { message }, options);
  },
  saveToNotes: async (id, options) => {
    const answer = await vexloRequest('POST', conversationPath(id, '/save-to-notes'), undefined, options);
    return { folder: typeof answer.folder === 'string' ? answer.folder : '' };
  },
});

const textOr = (value, fallback = '') => (typeof value === 'string' ? value : fallback);

function readMessage(value, index) {
  if (!value || typeof value !== 'object') return null;
  const role = value.role === 'user' || value.role === 'assistant' ? value.role : null;
  if (!role) return null;
  const message = { id: textOr(value.id) || `message-${index}`, role, content: textOr(value.content) };
  if (nonEmptyText(value.engine)) message.engine = value.engine;
  if (Number.isFinite(value.durationMs) && value.durationMs >= 0) message.durationMs = value.durationMs;
  return message;
}

function readProgress(value) {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return null;
  const progress = { tools: Array.isArray(value.tools) ? value.tools.filter((tool) => typeof tool === 'string') : [] };
  if (nonEmptyText(value.engine)) progress.engine = value.engine;
  return progress;
}

/** A conversation read from an answer: its well-formed messages and its progress or null. */
export function readConversation(answer) {
  const messages = Array.isArray(answer?.messages) ? answer.messages.map(readMessage).filter(Boolean) : [];
  return { messages, progress: readProgress(answer?.progress) };
}
