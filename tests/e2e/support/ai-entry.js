// The page side of the AI requests, for tests that drive it in a browser or the desktop program.
import { runAiWith, testAiConnection } from '../../../packages/app/assistant/ai/run-ai.js';
import { runAnthropic } from '../../../packages/app/assistant/ai/routes/anthropic.js';
import { runClaudeCode } from '../../../packages/app/assistant/ai/routes/claude-code.js';
import { runOpenAiCompatible } from '../../../packages/app/assistant/ai/routes/openai-compatible.js';
import { runViaGateway } from '../../../packages/app/assistant/ai/routes/gateway.js';
import { transcribeAudioWith } from '../../../packages/app/assistant/ai/transcribe.js';
import { setCsrfToken } from '../../../packages/app/platform/csrf.js';

const routes = { runAiWith, runAnthropic, runClaudeCode, runOpenAiCompatible, runViaGateway };

/**
 * Starts a request by route name; its pieces, each with the time it arrived, and its end are kept
 * in `runs[id]` for the test to read.
 */
function start(id, route, settings, { system = 'Sys', prompt = 'Dis bonjour' } = {}) {
  const controller = new AbortController();
  const run = { pieces: [], times: [], result: null, error: null, settled: false, controller };
  runs[id] = run;
  routes[route](settings, {
    system,
    prompt,
    signal: controller.signal,
    onChunk: (piece) => {
      run.pieces.push(piece);
      run.times.push(performance.timeOrigin + performance.now());
    },
  }).then(
    (text) => { run.result = text; },
    (err) => { run.error = String(err?.message ?? err); },
  ).finally(() => { run.settled = true; });
}

const runs = {};

window.__orvanneAiTest = {
  runs,
  start,
  stop: (id) => runs[id].controller.abort(),
  view: (id) => {
    const { pieces, result, error, settled } = runs[id];
    return { pieces: [...pieces], result, error, settled };
  },
  testAiConnection: (settings) => testAiConnection(settings).then((text) => ({ text }), (err) => ({ error: err.message })),
  transcribe: (settings, bytes, type) => transcribeAudioWith(settings, new Blob([new Uint8Array(bytes)], { type })).then((text) => ({ text }), (err) => ({ error: err.message })),
  setCsrfToken,
};
