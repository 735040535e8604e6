// The one call of every AI request, routed by the provider and by where the page runs.
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { getAiSettings } from './ai-settings.js';

const routes = {
  'claude-code': () => import('./routes/claude-code.js').then((m) => m.runClaudeCode),
  anthropic: () => import('./routes/anthropic.js').then((m) => m.runAnthropic),
  'openai-compatible': () => import('./routes/openai-compatible.js').then((m) => m.runOpenAiCompatible),
  gateway: () => import('./routes/gateway.js').then((m) => m.runViaGateway),
};

/** The route that answers `provider`: the page's server outside the desktop program. */
export function routeFor(provider, desktop = isDesktopShell) {
  if (!desktop) return 'gateway';
  if (provider === 'claude-code' || provider === 'anthropic') return provider;
  return 'openai-compatible';
}

/** Answers `request` ({ system, prompt, signal, onChunk }) with the settings in force. */
export function runAi(request) {
  return runAiWith(getAiSettings(), request);
}

/** Answers `request` with the given settings; resolves with the whole answer text. */
export async function runAiWith(settings, request) {
  const run = await routes[routeFor(settings.provider)]();
  return run(settings, request);
}

export const AI_TEST_TIMEOUT_MS = 30_000;
export const AI_TEST_SYSTEM = 'Tu es un assistant de test. Réponds uniquement « OK ».';
export const AI_TEST_PROMPT = 'Réponds uniquement « OK ».';
export const AI_TIMEOUT_TEXT = 'Le serveur IA n’a pas répondu dans les 30 secondes.';

/** The settings dialog's connection test: the trimmed answer, or a failure after the time-out. */
export async function testAiConnection(settings, timeoutMs = AI_TEST_TIMEOUT_MS) {
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, timeoutMs);
  try {
    const answer = await runAiWith(settings, {
      system: AI_TEST_SYSTEM,
      prompt: AI_TEST_PROMPT,
      signal: controller.signal,
      onChunk: () => {},
    });
    return answer.trim();
  } catch (err) {
    // A time-out is no cancel by the user: say that the server did not answer.
    if (timedOut) throw new Error(AI_TIMEOUT_TEXT);
    throw err;
  } finally {
    clearTimeout(timer);
  }
}
