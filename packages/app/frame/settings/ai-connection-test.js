// The settings dialog's connection test, as a result to show.
import { testAiConnection } from '../../assistant/ai/run-ai.js';

/** Shown when the server answered without a word: a web page or an empty stream is no model. */
export const EMPTY_ANSWER_TEXT = "Le serveur a répondu sans texte : vérifiez l'adresse de l'API et le modèle.";

/**
 * Runs the test with `settings`; resolves to { kind: "ok" } when the model answered some text,
 * else to { kind: "error", message }. Never rejects.
 */
export async function runConnectionTest(settings, test = testAiConnection) {
  try {
    const answer = await test(settings);
    if (typeof answer !== 'string' || answer.trim() === '') return { kind: 'error', message: EMPTY_ANSWER_TEXT };
    return { kind: 'ok' };
  } catch (err) {
    return { kind: 'error', message: err instanceof Error ? err.message : String(err) };
  }
}
