/** The panel's body while the service can be reached: the thread, the question form and the actions. */
import { VexloThread } from './VexloThread.jsx';

export const VEXLO_MAX_QUESTION = 8000;

export function VexloChat({ chat, canInsert }) {
  const inProgress = chat.progress !== null;
  const hasAnswer = chat.messages.some((message) => message.role === 'assistant');
  return (
    <div className="ai-body">
      <VexloThread messages={chat.messages} progress={chat.progress} canInsert={canInsert} onInsert={chat.insertAnswer} />
      {chat.error && (
        <div className="ai-error" role="alert">
          {chat.error}
        </div>
      )}
      {chat.info && <p className="settings-note">{chat.info}</p>}
      <form
        className="ai-custom"
        onSubmit={(event) => {
          event.preventDefault();
          chat.send();
        }}
      >
        <input
          type="text"
          autoFocus
          aria-label="Question à Vexlo"
          maxLength={VEXLO_MAX_QUESTION}
          disabled={inProgress}
          placeholder={inProgress ? 'Vexlo répond…' : 'Votre question à Vexlo…'}
          value={chat.draft}
          onChange={(event) => chat.setDraft(event.target.value)}
        />
        <button type="submit" className="primary-btn" disabled={chat.draft.trim() === '' || chat.sending || inProgress}>
          Envoyer
        </button>
      </form>
      <div className="ai-result-actions">
        <button type="button" className="ghost-btn" disabled={!chat.conversationId} onClick={chat.newConversation}>
          Nouvelle conversation
        </button>
        {chat.notesOffered && hasAnswer && (
          <button type="button" className="ghost-btn" onClick={chat.saveToNotes}>
            Enregistrer dans Notes
          </button>
        )}
      </div>
    </div>
  );
}
