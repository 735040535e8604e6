/** The words for each sync status, as the dot's title and label. */
export const SYNC_STATUS_LABELS = Object.freeze({
  off: 'Sync désactivée',
  connecting: 'Connexion…',
  connected: 'Synchronisé',
  disconnected: 'Hors ligne (les modifications seront synchronisées)',
});

/** The small coloured dot of a sync status; offline, its title also says why when a login failed. */
export function SyncDot({ status, error = null }) {
  const known = Object.hasOwn(SYNC_STATUS_LABELS, status) ? status : 'off';
  const reason = known === 'disconnected' && typeof error === 'string' && error !== '' ? error : null;
  const label = reason ? `${SYNC_STATUS_LABELS[known]} — ${reason}` : SYNC_STATUS_LABELS[known];
  return <span className={`sync-dot ${known}`} role="img" title={label} aria-label={label} />;
}
