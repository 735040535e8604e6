/** What the chat panel says of the service's engines, durations and progress. */

export const VEXLO_ENGINE_LABELS = Object.freeze({
  'claude-code': 'Claude Code',
  'ollama-vm': 'Ollama VM',
  'ollama-pc': 'Ollama PC',
  'claude-api': 'API Claude',
  'openai-api': 'API OpenAI',
});

/** Tools named in the progress line: the last ones only. */
const SHOWN_TOOLS = 3;

/** The label of an engine id; an id missing from the table is shown as it is. */
export function engineLabel(engine) {
  if (typeof engine !== 'string') return '';
  return Object.hasOwn(VEXLO_ENGINE_LABELS, engine) ? VEXLO_ENGINE_LABELS[engine] : engine;
}

/** An answer time in milliseconds as seconds with one decimal, "2.5 s". */
export function durationText(durationMs) {
  return `${(durationMs / 1000).toFixed(1)} s`;
}

/** The line shown while the service works on the conversation. */
export function progressText(progress) {
  const who = progress.engine ? `${engineLabel(progress.engine)} réfléchit` : 'Choix du moteur';
  const tools = progress.tools.length > 0 ? ` · consulte ${progress.tools.slice(-SHOWN_TOOLS).join(', ')}` : '';
  return `${who}${tools}…`;
}
