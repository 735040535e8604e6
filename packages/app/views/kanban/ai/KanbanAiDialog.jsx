/** The dialog that turns pasted text into a new board, or into columns added to the current one. */
import { useEffect, useRef, useState } from 'react';
import { isAiConfigured, useAiSettings } from '../../../assistant/ai/ai-settings.js';
import { ModalCard } from '../../../ui/ModalCard.jsx';
import { CloseIcon, SparklesIcon } from '../../../ui/icons.jsx';
import { appendColumnsFromSpec, createBoardFromSpec, getBoard } from '../../../workspace/boards/boards.js';
import { generateBoardFromText } from './board-generation.js';

const INTRO =
  "Collez un brief, une liste de tâches ou un planning : l'IA propose des colonnes et des cartes, et place des dates de début/échéance quand le texte décrit un calendrier (elles alimentent le Gantt). Vous pourrez tout ajuster ensuite.";
const PLACEHOLDER = 'Ex. « Organiser le lancement du site : maquettes, rédiger les textes, intégration, tests, mise en ligne, communication… »';
const UNCONFIGURED =
  "L'assistant IA n'est pas configuré. Il est optionnel (modèle local ou clé personnelle) et se règle dans Réglages → Intelligence artificielle.";
const INPUT_ROWS = 7;

/** Stores the generated board: its columns go after the current board's, or into a new board when that one was deleted during the run. */
function storeGeneratedBoard(generated, mode, activeBoardId) {
  if (mode === 'append' && activeBoardId && getBoard(activeBoardId)) {
    appendColumnsFromSpec(activeBoardId, generated.columns);
    return activeBoardId;
  }
  return createBoardFromSpec(generated);
}

function Unconfigured({ onOpenSettings }) {
  return (
    <div className="kanban-ai-body">
      <p className="settings-note">{UNCONFIGURED}</p>
      {onOpenSettings && (
        <button type="button" className="primary-btn" onClick={() => onOpenSettings('ai')}>
          Ouvrir les réglages IA…
        </button>
      )}
    </div>
  );
}

function ModeChoice({ mode, onMode, disabled }) {
  const options = [
    ['new', 'Nouveau tableau'],
    ['append', 'Ajouter au tableau courant'],
  ];
  return (
    <div className="kanban-ai-mode" role="radiogroup" aria-label="Destination">
      {options.map(([value, label]) => (
        <label key={value}>
          <input type="radio" name="kanban-ai-mode" value={value} checked={mode === value} disabled={disabled} onChange={() => onMode(value)} />
          {label}
        </label>
      ))}
    </div>
  );
}

export function KanbanAiDialog({ activeBoardId, onCreated, onClose, onOpenSettings }) {
  const settings = useAiSettings();
  const [text, setText] = useState('');
  const [mode, setMode] = useState('new');
  const [busy, setBusy] = useState(false);
  const [received, setReceived] = useState('');
  const [error, setError] = useState(null);
  const controllerRef = useRef(null);

  // Closing, whichever way, cancels the running request.
  useEffect(() => () => controllerRef.current?.abort(), []);

  const configured = isAiConfigured(settings);
  const generate = async () => {
    if (text.trim() === '' || controllerRef.current || !configured) return;
    const controller = new AbortController();
    controllerRef.current = controller;
    setBusy(true);
    setError(null);
    setReceived('');
    try {
      const generated = await generateBoardFromText(text, { signal: controller.signal, onChunk: (piece) => setReceived((so) => so + piece) });
      if (controller.signal.aborted) return;
      onCreated?.(storeGeneratedBoard(generated, mode, activeBoardId));
      onClose?.();
    } catch (err) {
      if (!controller.signal.aborted) setError(typeof err?.message === 'string' && err.message ? err.message : String(err));
    } finally {
      if (controllerRef.current === controller) {
        controllerRef.current = null;
        setBusy(false);
      }
    }
  };
  const stop = () => controllerRef.current?.abort();

  return (
    <ModalCard className="kanban-ai" label="Générer un Kanban avec l'IA" onClose={onClose}>
      <header className="kanban-ai-head">
        <h3>
          <SparklesIcon /> Générer un Kanban depuis du texte
        </h3>
        <button type="button" className="icon-btn" aria-label="Fermer" title="Fermer" onClick={onClose}>
          <CloseIcon />
        </button>
      </header>
      {!configured ? (
        <Unconfigured onOpenSettings={onOpenSettings} />
      ) : (
        <div className="kanban-ai-body">
          <p className="settings-note">{INTRO}</p>
          <textarea
            className="kanban-ai-input"
            rows={INPUT_ROWS}
            autoFocus
            aria-label="Texte à convertir"
            placeholder={PLACEHOLDER}
            disabled={busy}
            value={text}
            onChange={(event) => setText(event.target.value)}
          />
          {activeBoardId && <ModeChoice mode={mode} onMode={setMode} disabled={busy} />}
          {error && (
            <div className="ai-error" role="alert">
              {error}
            </div>
          )}
          {busy && (
            <p className="kanban-ai-progress">
              Génération en cours… {received.length > 0 && `${received.length} caractères reçus`}
            </p>
          )}
          <div className="kanban-ai-actions">
            {busy ? (
              <button type="button" className="ghost-btn" onClick={stop}>
                Arrêter
              </button>
            ) : (
              <button type="button" className="primary-btn" disabled={text.trim() === ''} onClick={generate}>
                <SparklesIcon /> Générer
              </button>
            )}
          </div>
        </div>
      )}
    </ModalCard>
  );
}
