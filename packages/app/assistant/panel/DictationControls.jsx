// The voice row of the writing-assistant panel and the transcribed text with its actions.
import { MicIcon } from '../../ui/icons.jsx';

export const VOICE_HINT_TEXT = 'Saisie vocale : nécessite un fournisseur compatible OpenAI (Whisper) — voir les réglages IA.';

const MIC_LABELS = { idle: 'Dicter à voix haute', recording: 'Arrêter la dictée', transcribing: 'Transcription…' };

/** The microphone button (or the hint when dictation is not `offered`) and the dictation so far. */
export function DictationControls({ offered, dictation, running, onSummarise, onInsert }) {
  const { state, text } = dictation;
  return (
    <>
      <div className="ai-voice">
        {offered ? (
          <button
            type="button"
            className={state === 'recording' ? 'ai-mic recording' : 'ai-mic'}
            disabled={state === 'transcribing' || running}
            onClick={() => (state === 'recording' ? dictation.stopDictation() : dictation.startDictation())}
          >
            <MicIcon /> {MIC_LABELS[state] ?? MIC_LABELS.idle}
          </button>
        ) : (
          <span className="ai-voice-hint">{VOICE_HINT_TEXT}</span>
        )}
      </div>
      {text !== '' && (
        <div className="ai-dictation">
          <div className="ai-dictation-text">{text}</div>
          <div className="ai-dictation-actions">
            <button type="button" className="ai-chip" disabled={running} onClick={onSummarise}>
              Résumer la dictée
            </button>
            <button type="button" className="ai-chip" disabled={running} onClick={onInsert}>
              Insérer la dictée
            </button>
            <button type="button" className="ai-chip" onClick={dictation.clear}>
              Effacer
            </button>
          </div>
        </div>
      )}
    </>
  );
}
