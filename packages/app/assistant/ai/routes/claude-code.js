// The "Claude Code" tool, run by the desktop program; its output arrives on a channel.
import { AI_ERROR_TEXT } from '../friendly-error.js';

let bridge;
const loadBridge = () => (bridge ??= import('../../../platform/bridge/core.js'));

/**
 * Asks the tool through `claude_code_prompt`. A native rejection reaches the caller word for word;
 * after a cancel, or once the call has ended, no further piece is taken.
 */
export async function runClaudeCode(settings, { system, prompt, signal, onChunk }) {
  if (signal?.aborted) throw new Error(AI_ERROR_TEXT.cancelled);
  const { invoke, Channel } = await loadBridge();
  if (signal?.aborted) throw new Error(AI_ERROR_TEXT.cancelled);
  let answer = '';
  let open = true;
  const channel = new Channel((piece) => {
    if (!open || typeof piece !== 'string' || piece === '') return;
    answer += piece;
    onChunk?.(piece);
  });
  let onAbort;
  const cancelled = new Promise((_, reject) => {
    onAbort = () => reject(new Error(AI_ERROR_TEXT.cancelled));
    signal?.addEventListener('abort', onAbort, { once: true });
  });
  try {
    const call = invoke('claude_code_prompt', {
      system,
      prompt,
      model: String(settings.model ?? '').trim(),
      bin: String(settings.claudeBin ?? '').trim(),
      onChunk: channel,
    }).catch((text) => {
      throw text instanceof Error ? text : new Error(String(text));
    });
    // Abandoned after a cancel, its later end is of no interest.
    call.catch(() => {});
    await (signal ? Promise.race([call, cancelled]) : call);
    return answer;
  } finally {
    open = false;
    signal?.removeEventListener('abort', onAbort);
    channel.close();
  }
}
