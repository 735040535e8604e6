// The assistant service's chat over the frame: a modal panel whose conversation lives on the
// user's server; the page only keeps its id.
import { createPortal } from 'react-dom';
import { ModalCard } from '../../ui/ModalCard.jsx';
import { CloseIcon, VexloPanelIcon } from '../../ui/icons.jsx';
import { VexloChat } from './VexloChat.jsx';
import { useVexloChat } from './use-vexlo-chat.js';

function SyncNeeded() {
  return (
    <div className="ai-body">
      <p className="settings-note">
        Vexlo passe par votre serveur Orvanne : activez la <strong>synchronisation</strong> dans les réglages pour pouvoir lui
        parler depuis l&apos;application installée.
      </p>
    </div>
  );
}

/** The chat panel; `getView` gives the live editor of the open note, or null. */
export function VexloPanel({ getView, onClose }) {
  const chat = useVexloChat(getView);
  return createPortal(
    <ModalCard className="ai-panel vexlo-panel" label="Orvanne Vexlo" onClose={onClose}>
      <div className="ai-header">
        <h2>
          <VexloPanelIcon /> Vexlo
        </h2>
        <span className="ai-target">IA d&apos;exploitation du homelab</span>
        <button type="button" className="icon-btn" aria-label="Fermer" title="Fermer" onClick={onClose}>
          <CloseIcon />
        </button>
      </div>
      {chat.reachable ? <VexloChat chat={chat} canInsert={Boolean(getView?.())} /> : <SyncNeeded />}
    </ModalCard>,
    document.body,
  );
}
