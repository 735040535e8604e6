// The AI gateway of the page's server: a signed-in page's request is answered by its provider and
// streamed back as one JSON event per "data:" line ({delta}, then {done: true}, or {error}).
import { spawn } from 'node:child_process';
import { runAnthropic } from '../../packages/app/assistant/ai/routes/anthropic.js';
import { runOpenAiCompatible } from '../../packages/app/assistant/ai/routes/openai-compatible.js';
import { BodyError, readJson, sendJson } from './http.js';

export const AI_GATEWAY_PATH = '/api/v1/ai/chat';
/** A note and its instructions; far above any prompt the page sends. */
const MAX_GATEWAY_BODY_BYTES = 4 * 1024 * 1024;
const INVALID_TEXT = 'Requête invalide.';

// The same fixed argument list as the desktop program: the tool may read and write nothing.
const CLAUDE_ARGS = ['-p', '--output-format', 'text', '--disallowedTools', 'Bash,Edit,Write,Read,Glob,Grep,WebFetch,WebSearch,NotebookEdit,Task'];

/** Runs the "Claude Code" tool of this machine; pieces of its output go to `onChunk`. */
function runClaudeCli({ model, system, prompt, signal, onChunk }) {
  return new Promise((resolve, reject) => {
    const args = model ? [...CLAUDE_ARGS, '--model', model] : CLAUDE_ARGS;
    const child = spawn('claude', args, { stdio: ['pipe', 'pipe', 'pipe'], signal });
    const decoder = new TextDecoder('utf-8');
    let errors = '';
    child.stdout.on('data', (bytes) => {
      const piece = decoder.decode(bytes, { stream: true });
      if (piece) onChunk(piece);
    });
    child.stderr.on('data', (bytes) => { errors += bytes; });
    child.stdin.on('error', () => {});
    child.stdin.end(system.trim() ? `${system}\n\n---\n\n${prompt}` : prompt);
    child.once('error', (err) => reject(new Error(`Claude Code n'est pas installé ou absent du PATH sur le serveur (${err.message}).`)));
    child.once('close', (code, exitSignal) => {
      if (code === 0) resolve();
      else reject(new Error(errors.trim() || `Claude Code s'est arrêté (code ${code ?? exitSignal}).`));
    });
  });
}

function readRequest(body) {
  const text = (name) => (typeof body?.[name] === 'string' ? body[name] : null);
  const request = Object.fromEntries(['provider', 'system', 'prompt', 'model', 'baseUrl', 'apiKey'].map((name) => [name, text(name)]));
  if (request.provider === null || request.system === null || request.prompt === null) return null;
  for (const name of ['model', 'baseUrl', 'apiKey']) request[name] = (request[name] ?? '').trim();
  return request;
}

function answerWith(request, signal, onChunk) {
  const settings = { provider: request.provider, model: request.model, baseUrl: request.baseUrl, apiKey: request.apiKey };
  const asked = { system: request.system, prompt: request.prompt, signal, onChunk };
  if (request.provider === 'claude-code') return runClaudeCli({ ...asked, model: request.model });
  if (request.provider === 'anthropic') return runAnthropic(settings, asked);
  return runOpenAiCompatible(settings, asked);
}

/** The gateway route; `auth` tells whether a request may change something. */
export function createAiGateway({ auth }) {
  return {
    /** Answers the gateway's path; false for any other path. */
    async handle(req, res, pathname) {
      if (pathname !== AI_GATEWAY_PATH) return false;
      if (req.method !== 'POST') {
        res.writeHead(405, { Allow: 'POST', 'Content-Length': 0 }).end();
        return true;
      }
      if (!auth.allowChange(req, res)) return true;
      let request;
      try {
        request = readRequest(await readJson(req, MAX_GATEWAY_BODY_BYTES));
      } catch (err) {
        if (!(err instanceof BodyError)) throw err;
        sendJson(res, err.status, { error: INVALID_TEXT });
        return true;
      }
      if (!request) {
        sendJson(res, 400, { error: INVALID_TEXT });
        return true;
      }
      // The page that stops listening cancels the provider's request.
      const controller = new AbortController();
      res.on('close', () => controller.abort());
      res.writeHead(200, { 'Content-Type': 'text/event-stream; charset=utf-8', 'Cache-Control': 'no-store' });
      res.flushHeaders();
      const send = (event) => res.write(`data: ${JSON.stringify(event)}\n\n`);
      try {
        await answerWith(request, controller.signal, (delta) => send({ delta }));
        send({ done: true });
      } catch (err) {
        if (!controller.signal.aborted) send({ error: String(err?.message ?? err) || INVALID_TEXT });
      }
      res.end();
      return true;
    },
  };
}
