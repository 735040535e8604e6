/** The words for each sync status, as the dot's title and label. */
export const SYNC_STATUS_LABELS = Object.freeze({
  off: 'Sync désactivée',
  connecting: 'Connexion…',
  connected: 'Synchronisé',
  disconnected: 'Hors ligne (les modifications seront synchronisées)',
});

/** The small coloured dot of a sync status. */
export function SyncDot({ status }) {
  const known = Object.hasOwn(SYNC_STATUS_LABELS, status) ? status : 'off';
  const label = SYNC_STATUS_LABELS[known];
  return <span className={`sync-dot ${known}`} role="img" title={label} aria-label={label} />;
}
