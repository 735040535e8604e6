/** The conversation as the service last reported it, kept scrolled to its end. */
import { useEffect, useMemo, useRef } from 'react';
import { renderMarkdown } from '../../markdown/renderer.js';
import { durationText, engineLabel, progressText } from './vexlo-texts.js';

const EMPTY_HINT =
  "Posez une question sur l'infrastructure (« le NAS est-il plein ? », « pourquoi le serveur Proxmox rame-t-il depuis ce matin ? »). " +
  'Vexlo consulte l\'état réel et vos notes ; il peut proposer des corrections, à valider dans Vexlo.';

function AssistantMessage({ message, canInsert, onInsert }) {
  const html = useMemo(() => renderMarkdown(message.content), [message.content]);
  return (
    <div className="vexlo-msg vexlo-msg-assistant">
      <div className="markdown-body" dangerouslySetInnerHTML={{ __html: html }} />
      <div className="vexlo-meta">
        {message.engine && <span>{engineLabel(message.engine)}</span>}
        {message.durationMs !== undefined && <span>{durationText(message.durationMs)}</span>}
        <button type="button" className="vexlo-link" disabled={!canInsert} onClick={() => onInsert(message.content)}>
          Insérer dans la note
        </button>
      </div>
    </div>
  );
}

export function VexloThread({ messages, progress, canInsert, onInsert }) {
  const threadRef = useRef(null);
  useEffect(() => {
    const thread = threadRef.current;
    if (thread) thread.scrollTop = thread.scrollHeight;
  }, [messages, progress]);

  return (
    <div className="vexlo-thread" ref={threadRef}>
      {messages.length === 0 && !progress && <p className="empty-hint">{EMPTY_HINT}</p>}
      {messages.map((message, index) =>
        message.role === 'user' ? (
          <div key={`${index}-${message.id}`} className="vexlo-msg vexlo-msg-user">
            {message.content}
          </div>
        ) : (
          <AssistantMessage key={`${index}-${message.id}`} message={message} canInsert={canInsert} onInsert={onInsert} />
        ),
      )}
      {progress && (
        <div className="vexlo-msg vexlo-msg-assistant vexlo-progress">
          <span className="ai-waiting">{progressText(progress)}</span>
        </div>
      )}
    </div>
  );
}
