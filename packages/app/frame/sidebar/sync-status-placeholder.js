// Placeholder until the sync connection is built: the sidebar's status is always "off".
// Replace with the real `useSyncStatus` of the sync module when it lands.

/** The current sync status; always "off" for now. */
export function useSyncStatus() {
  return 'off';
}
