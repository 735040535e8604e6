// The sync status as both sync tabs show it: the dot and the sentence of the status.
import { useSyncError, useSyncStatus } from '../../workspace/sync/status.js';
import { SyncDot } from '../sidebar/SyncDot.jsx';

export const SYNC_STATUS_TEXT = Object.freeze({
  off: 'Désactivée',
  connecting: 'Connexion en cours…',
  connected: 'Connectée — synchronisation en temps réel',
  disconnected: 'Serveur injoignable — mode hors ligne, reprise automatique',
});

/** The sentence of a status; offline, the last login failure when there is one. */
export function syncStatusText(status, error) {
  if (status === 'disconnected' && typeof error === 'string' && error !== '') return error;
  return SYNC_STATUS_TEXT[status] ?? SYNC_STATUS_TEXT.off;
}

/** The dot and the sentence of the current sync status, kept current. */
export function SyncStatusRow({ children }) {
  const status = useSyncStatus();
  const error = useSyncError();
  return (
    <div className="sync-status-row">
      <SyncDot status={status} error={error} /> <span className="sync-status-text" role="status">{syncStatusText(status, error)}</span>
      {children}
    </div>
  );
}
