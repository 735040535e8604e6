// One request of the writing assistant at a time: its streamed answer, the running flag, and
// the cancel of the request in flight.
import { useCallback, useEffect, useRef, useState } from 'react';
import { runAi } from '../ai/run-ai.js';
import { ASSISTANT_SYSTEM_PROMPT, assistantPrompt, isBlank } from './assistant-prompts.js';

/** The message of anything thrown, as text. */
export function messageOf(err) {
  if (err && typeof err.message === 'string' && err.message !== '') return err.message;
  return String(err);
}

/**
 * The panel's runs. `configured` says whether a run may start; failures go to `setError`, never
 * those of a run that was cancelled (by "Arrêter", a newer run or the panel closing).
 */
export function useAssistantRun({ configured, setError }) {
  const [answer, setAnswer] = useState('');
  const [running, setRunning] = useState(false);
  const current = useRef(null);
  const live = useRef({ configured, setError });
  live.current = { configured, setError };

  const runAssistant = useCallback(async (text, instruction) => {
    if (isBlank(instruction) || isBlank(text) || current.current || !live.current.configured) return;
    const controller = new AbortController();
    current.current = controller;
    const isCurrent = () => current.current === controller;
    setRunning(true);
    live.current.setError(null);
    setAnswer('');
    try {
      const whole = await runAi({
        system: ASSISTANT_SYSTEM_PROMPT,
        prompt: assistantPrompt(instruction, text),
        signal: controller.signal,
        onChunk: (piece) => {
          if (isCurrent() && typeof piece === 'string') setAnswer((shown) => shown + piece);
        },
      });
      if (isCurrent()) setAnswer(typeof whole === 'string' ? whole : '');
    } catch (err) {
      if (!controller.signal.aborted && isCurrent()) live.current.setError(messageOf(err));
    } finally {
      if (isCurrent()) {
        current.current = null;
        setRunning(false);
      }
    }
  }, []);

  /** Cancels the run in flight; the panel is free for the next one at once. */
  const stop = useCallback(() => {
    current.current?.abort();
    current.current = null;
    setRunning(false);
  }, []);

  useEffect(() => () => {
    current.current?.abort();
    current.current = null;
  }, []);

  return { answer, running, runAssistant, stop };
}
