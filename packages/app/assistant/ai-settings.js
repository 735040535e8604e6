// AI settings: not built yet; the assistant stays off until they exist.

const AI_OFF = Object.freeze({ enabled: false, bubble: false });

/** The AI settings in force. */
export function useAiSettings() {
  return AI_OFF;
}
