/** The panel's body while the assistant is not configured: an invitation to the AI settings. */
export function AssistantUnconfigured({ onOpenSettings }) {
  return (
    <div className="ai-body">
      <p className="settings-note">
        L'assistant IA n'est pas configuré. Il est <strong>optionnel</strong> et fonctionne avec un modèle local (Ollama, LM Studio…) ou via
        une API compatible OpenAI / Claude — votre clé reste sur cet appareil.
      </p>
      <div>
        <button type="button" className="primary-btn" onClick={() => onOpenSettings?.()}>
          Ouvrir les réglages IA…
        </button>
      </div>
    </div>
  );
}
