// The writing assistant over the open note: a modal panel whose target (the selection, or the
// note's body) is taken once when it opens.
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { CloseIcon, SparklesIcon } from '../../ui/icons.jsx';
import { useFocusTrap } from '../../ui/use-focus-trap.js';
import { isAiConfigured, useAiSettings } from '../ai/ai-settings.js';
import { AssistantBody } from './AssistantBody.jsx';
import { AssistantUnconfigured } from './AssistantUnconfigured.jsx';
import { takeAssistantTarget, targetLabel } from './assistant-target.js';

/**
 * The panel for `noteId`; `getView` gives the live editor or null, `onOpenSettings` opens the
 * AI settings instead. Closing it cancels its run and drops its recording.
 */
export function AssistantPanel({ noteId, getView, onClose, onOpenSettings }) {
  const settings = useAiSettings();
  const [target] = useState(() => takeAssistantTarget(getView?.() ?? null, noteId));
  const boxRef = useRef(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useFocusTrap(boxRef);

  // Closed, the panel gives the focus back to where it was, such as the editor.
  const [opener] = useState(() => document.activeElement);
  useEffect(() => {
    return () => {
      const lost = !document.activeElement || document.activeElement === document.body;
      if (lost && opener instanceof HTMLElement && opener.isConnected) opener.focus();
    };
  }, [opener]);

  useEffect(() => {
    const onKeyDown = (event) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      closeRef.current?.();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);

  return createPortal(
    <div className="modal-backdrop" onMouseDown={(event) => event.target === event.currentTarget && onClose?.()}>
      <div ref={boxRef} className="ai-panel" role="dialog" aria-modal="true" aria-label="Assistant IA" tabIndex={-1}>
        <div className="ai-header">
          <h2>
            <SparklesIcon /> Assistant IA
          </h2>
          <span className="ai-target">{targetLabel(target)}</span>
          <button type="button" className="icon-btn" aria-label="Fermer" title="Fermer" onClick={() => onClose?.()}>
            <CloseIcon />
          </button>
        </div>
        {isAiConfigured(settings) ? (
          <AssistantBody settings={settings} target={target} noteId={noteId} getView={getView} onClose={onClose} />
        ) : (
          <AssistantUnconfigured onOpenSettings={onOpenSettings} />
        )}
      </div>
    </div>,
    document.body,
  );
}
