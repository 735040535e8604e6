// What dictation tells the user when the microphone or the transcription fails.

export const DICTATION_TEXT = Object.freeze({
  unavailable:
    "Le micro n'est pas accessible dans cette fenêtre (getUserMedia/MediaRecorder indisponibles). Sur macOS, vérifiez Réglages Système → Confidentialité et sécurité → Microphone.",
  refused: 'Accès micro refusé. Autorisez Orvanne Notes dans Réglages Système → Confidentialité et sécurité → Microphone, puis relancez l’app.',
  noMicrophone: 'Aucun microphone détecté.',
  noSpeech: 'Aucune parole détectée.',
  recordingFailed: 'Enregistrement impossible : ',
});

const isDomException = (value) => typeof DOMException !== 'undefined' && value instanceof DOMException;

/** The sentence for a failed request of the microphone. */
export function microphoneErrorText(err) {
  const name = err?.name;
  if (name === 'NotAllowedError') return DICTATION_TEXT.refused;
  if (name === 'NotFoundError') return DICTATION_TEXT.noMicrophone;
  let detail;
  if (isDomException(err)) detail = String(name);
  else if (err instanceof Error) detail = err.message;
  else detail = String(err);
  return `Micro indisponible (${detail}).`;
}
