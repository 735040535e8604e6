// The answer of the writing assistant as it grows, and what can be done with it.
import { useEffect, useRef, useState } from 'react';
import { isBlank } from './assistant-prompts.js';

/** How long "Copié" stays after a copy. */
export const COPIED_MS = 1500;

/** The result box (plain text, kept scrolled to its end) and its buttons. */
export function AssistantResult({ answer, running, replaceLabel, onStop, onReplace, onInsertBelow }) {
  const boxRef = useRef(null);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef(null);
  const blank = isBlank(answer);

  useEffect(() => {
    const box = boxRef.current;
    if (box) box.scrollTop = box.scrollHeight;
  }, [answer]);

  useEffect(() => () => clearTimeout(copiedTimer.current), []);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(answer.trim());
    } catch {
      return;
    }
    setCopied(true);
    clearTimeout(copiedTimer.current);
    copiedTimer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <>
      <div ref={boxRef} className="ai-result markdown-body">
        {answer === '' ? <span className="ai-waiting">Le modèle réfléchit…</span> : answer}
        {running && <span className="ai-caret">▋</span>}
      </div>
      <div className="ai-result-actions">
        {running && (
          <button type="button" className="ghost-btn" onClick={onStop}>
            Arrêter
          </button>
        )}
        <button type="button" className="primary-btn" disabled={blank} onClick={onReplace}>
          {replaceLabel}
        </button>
        <button type="button" className="ghost-btn" disabled={blank} onClick={onInsertBelow}>
          Insérer en dessous
        </button>
        <button type="button" className="ghost-btn" disabled={blank} onClick={copy}>
          {copied ? 'Copié' : 'Copier'}
        </button>
      </div>
    </>
  );
}
