// "Intelligence artificielle": the assistant's settings, each change saved at once, and the
// connection test.
import { useEffect, useRef, useState } from 'react';
import { AI_ENABLED, AI_PROVIDERS, getAiSettings, setAiSettings } from '../../assistant/ai/ai-settings.js';
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { keyLabel } from '../../platform/key-labels.js';
import { runConnectionTest } from './ai-connection-test.js';
import { CheckRow, Field, Segmented } from './controls.jsx';
import { useSecretsReady } from './use-secrets-ready.js';

const PROVIDER_NAMES = Object.freeze({ 'claude-code': 'Claude Code', anthropic: 'Claude (API)', openai: 'OpenAI', local: 'Local' });
const PROVIDER_OPTIONS = Object.keys(AI_PROVIDERS).map((id) => [id, PROVIDER_NAMES[id] ?? id]);

export const KEY_NOT_SAVED_TEXT = "La clé API n'a pas pu être enregistrée sur cet appareil : elle ne servira que jusqu'à la fermeture.";

/** The result of the connection test: the button and what it found. */
function ConnectionTest({ disabled, test, onTest }) {
  return (
    <div className="sync-status-row">
      <button type="button" className="ghost-btn" disabled={disabled || test.kind === 'testing'} onClick={onTest}>
        {test.kind === 'testing' ? 'Test en cours…' : 'Tester la connexion'}
      </button>
      {test.kind === 'ok' && <span className="ai-test-ok" role="status">Le modèle répond</span>}
      {test.kind === 'error' && <span className="ai-test-error" role="alert">{test.message}</span>}
    </div>
  );
}

/** The fields of the "Claude Code" tool. */
function ClaudeCodeFields({ settings, disabled, change }) {
  return (
    <>
      <p className="settings-note">
        Claude Code répond depuis la machine : votre poste dans l'application installée, <strong>la machine qui exécute le conteneur</strong> dans
        la version web. Ni adresse ni clé à renseigner — c'est la session Claude Code déjà connectée qui est utilisée.
      </p>
      {isDesktopShell && (
        <Field caption={<>Chemin du binaire <em>(vide = détection automatique dans le PATH)</em></>}>
          <input type="text" spellCheck={false} placeholder="claude" value={settings.claudeBin} disabled={disabled} onChange={(e) => change({ claudeBin: e.target.value })} />
        </Field>
      )}
      <Field caption={<>Modèle <em>(vide = celui par défaut de Claude Code)</em></>}>
        <input type="text" spellCheck={false} placeholder="par défaut" value={settings.model} disabled={disabled} onChange={(e) => change({ model: e.target.value })} />
      </Field>
    </>
  );
}

/** The fields of a provider reached over HTTP. */
function ApiFields({ settings, disabled, keyDisabled, change }) {
  const preset = AI_PROVIDERS[settings.provider] ?? AI_PROVIDERS.openai;
  return (
    <>
      <Field caption="Adresse de l'API">
        <input type="text" spellCheck={false} placeholder={preset.baseUrl} value={settings.baseUrl} disabled={disabled} onChange={(e) => change({ baseUrl: e.target.value })} />
      </Field>
      <Field caption={<>Clé API {settings.provider === 'local' && <em>(souvent inutile en local)</em>}</>}>
        <input
          type="password"
          autoComplete="off"
          spellCheck={false}
          value={settings.apiKey}
          disabled={disabled || keyDisabled}
          onChange={(e) => change({ apiKey: e.target.value })}
        />
      </Field>
      <Field caption={<>Modèle <em>ex. {preset.model}</em></>}>
        <input type="text" spellCheck={false} value={settings.model} disabled={disabled} onChange={(e) => change({ model: e.target.value })} />
      </Field>
      {settings.provider !== 'anthropic' && (
        <Field caption={<>Modèle de transcription vocale <em>ex. whisper-1</em></>}>
          <input
            type="text"
            spellCheck={false}
            placeholder="whisper-1"
            value={settings.transcriptionModel}
            disabled={disabled}
            onChange={(e) => change({ transcriptionModel: e.target.value })}
          />
        </Field>
      )}
    </>
  );
}

/** The tab of the AI assistant. */
export function AiTab() {
  const [settings, setSettings] = useState(getAiSettings);
  const [test, setTest] = useState({ kind: 'idle' });
  const [keyNotSaved, setKeyNotSaved] = useState(false);
  const secretsReady = useSecretsReady();
  // Bumped by every change and at closing, so that a late test result or key write shows nothing.
  const run = useRef(0);
  const keyWrite = useRef(0);

  useEffect(() => () => {
    run.current += 1;
    keyWrite.current += 1;
  }, []);
  // Opened before the secrets were read: the key is known now.
  useEffect(() => {
    if (secretsReady) setSettings((current) => ({ ...current, apiKey: getAiSettings().apiKey }));
  }, [secretsReady]);

  if (!AI_ENABLED) return null;

  const change = (patch) => {
    run.current += 1;
    setTest({ kind: 'idle' });
    const written = setAiSettings(patch);
    // Another provider has a key of its own.
    setSettings((current) => ({ ...current, ...patch, apiKey: getAiSettings().apiKey }));
    if (!('apiKey' in patch)) return;
    const write = ++keyWrite.current;
    written.then((ok) => {
      if (write === keyWrite.current) setKeyNotSaved(!ok);
    });
  };
  const startTest = () => {
    const id = ++run.current;
    setTest({ kind: 'testing' });
    runConnectionTest(settings).then((result) => {
      if (id === run.current) setTest(result);
    });
  };
  const off = !settings.enabled;

  return (
    <>
      <p className="settings-note">
        L'assistant IA (<kbd>{keyLabel('⌘J')}</kbd>) reformule, corrige ou résume vos notes. Il est <strong>entièrement optionnel</strong> : rien n'est envoyé nulle
        part tant que vous ne l'appelez pas. Deux façons de le faire répondre, au choix : <strong>Claude Code</strong> — le CLI installé sur la machine,
        donc votre <strong>abonnement</strong> et <strong>aucun crédit d'API consommé</strong> — ou une <strong>API à crédits</strong> (Claude, OpenAI, ou
        tout serveur local compatible). Clé et réglages restent sur cet appareil.
      </p>
      <CheckRow label="Activer l'assistant IA" checked={settings.enabled} onChange={(enabled) => change({ enabled })} />
      <CheckRow label="Afficher la bulle flottante en bas de la note" checked={settings.bubble} disabled={off} onChange={(bubble) => change({ bubble })} />
      <Segmented
        caption="Fournisseur"
        options={PROVIDER_OPTIONS}
        value={settings.provider}
        disabled={off}
        onChange={(provider) => change({ provider, ...AI_PROVIDERS[provider] })}
      />
      {settings.provider === 'claude-code' ? (
        <ClaudeCodeFields settings={settings} disabled={off} change={change} />
      ) : (
        <ApiFields settings={settings} disabled={off} keyDisabled={!secretsReady} change={change} />
      )}
      {keyNotSaved && <p className="settings-error" role="alert">{KEY_NOT_SAVED_TEXT}</p>}
      <ConnectionTest disabled={off || !secretsReady} test={test} onTest={startTest} />
      {settings.provider === 'local' && (
        <p className="settings-note">
          Ollama : si le test échoue avec une erreur réseau, autorisez l'app avec <code>OLLAMA_ORIGINS=*</code> avant de lancer <code>ollama serve</code>.
        </p>
      )}
    </>
  );
}
