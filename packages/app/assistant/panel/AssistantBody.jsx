// The working body of the writing-assistant panel: dictation, the presets, a free instruction,
// the one error line and the answer.
import { useState } from 'react';
import { flushSync } from 'react-dom';
import { canTranscribe, isAiConfigured } from '../ai/ai-settings.js';
import { useDictation } from '../dictation/use-dictation.js';
import { DictationControls } from './DictationControls.jsx';
import { AssistantResult } from './AssistantResult.jsx';
import { ASSISTANT_PRESETS, DICTATION_SUMMARY_INSTRUCTION, isBlank } from './assistant-prompts.js';
import { applyAssistantText } from './assistant-target.js';
import { useAssistantRun } from './use-assistant-run.js';

export const EMPTY_NOTE_TEXT = "La note est vide — écrivez d'abord un peu de texte.";
export const INSTRUCTION_PLACEHOLDER = 'Ou donnez votre propre consigne… (ex. « transforme en liste de tâches »)';

/** The body for a configured assistant, working on `target` of `noteId`. */
export function AssistantBody({ settings, target, noteId, getView, onClose }) {
  const [error, setError] = useState(null);
  const [instruction, setInstruction] = useState('');
  const run = useAssistantRun({ configured: isAiConfigured(settings), setError });
  const dictation = useDictation({ setError });
  const emptyTarget = isBlank(target.text);

  const apply = (text, mode) => {
    const view = getView?.() ?? null;
    if (!applyAssistantText({ target, text, mode, view, noteId })) return;
    // Closed first: while the panel is there it keeps the focus inside itself.
    flushSync(() => onClose?.());
    view?.focus();
  };

  return (
    <div className="ai-body">
      <DictationControls
        offered={canTranscribe(settings)}
        dictation={dictation}
        running={run.running}
        onSummarise={() => run.runAssistant(dictation.text, DICTATION_SUMMARY_INSTRUCTION)}
        onInsert={() => apply(dictation.text, 'below')}
      />
      <div className="ai-actions">
        {ASSISTANT_PRESETS.map((preset) => (
          <button
            key={preset.label}
            type="button"
            className="ai-chip"
            disabled={run.running || emptyTarget}
            onClick={() => run.runAssistant(target.text, preset.instruction)}
          >
            {preset.label}
          </button>
        ))}
      </div>
      <form
        className="ai-custom"
        onSubmit={(event) => {
          event.preventDefault();
          run.runAssistant(target.text, instruction);
        }}
      >
        <input
          type="text"
          value={instruction}
          placeholder={INSTRUCTION_PLACEHOLDER}
          aria-label="Consigne"
          autoFocus
          onChange={(event) => setInstruction(event.target.value)}
        />
        <button type="submit" className="primary-btn" disabled={run.running || isBlank(instruction) || emptyTarget}>
          Lancer
        </button>
      </form>
      {emptyTarget && <p className="empty-hint">{EMPTY_NOTE_TEXT}</p>}
      {error && (
        <div className="ai-error" role="alert">
          {error}
        </div>
      )}
      {(run.running || run.answer !== '') && (
        <AssistantResult
          answer={run.answer}
          running={run.running}
          replaceLabel={target.kind === 'selection' ? 'Remplacer la sélection' : 'Remplacer la note'}
          onStop={run.stop}
          onReplace={() => apply(run.answer, 'replace')}
          onInsertBelow={() => apply(run.answer, 'below')}
        />
      )}
    </div>
  );
}
