/** Saving the sync settings, and the sync's part of start-up. */
import { nextPaint } from '../../platform/after-next-paint.js';
import { subscribeDisplayName } from '../account/identity.js';
import { persistenceFailure, whenSynced } from '../persistence/persistence.js';
import { applySyncSettings, connectSameOrigin, isSameOriginConnection, publishAwarenessUser } from './connection.js';
import { loadSyncSettings, storeSyncSettings } from './settings.js';

/** Stores the settings, then applies them; resolves to whether the stored copy was written. */
export async function saveSyncSettings(settings) {
  const stored = await storeSyncSettings(settings);
  await applySyncSettings(settings);
  return stored;
}

/**
 * Republishes presence on every change of name, and applies the stored settings once the secrets
 * (`secretsLoaded` settles) are in memory, unless the page has meanwhile connected to its own server.
 */
export function startSync(secretsLoaded) {
  subscribeDisplayName(publishAwarenessUser);
  return Promise.resolve(secretsLoaded).then(() => {
    if (!isSameOriginConnection()) return applySyncSettings(loadSyncSettings());
    return undefined;
  });
}

/**
 * Connects to the page's own server once the stored state is in the document (or the local
 * database failed): a provider made before would send the server the whole state again as the
 * stored records load. It waits for the frame that lists the loaded notes, since a new provider
 * encodes the whole state for the page's other tabs at once, a long task that would hold it back.
 */
export function connectSameOriginWhenLoaded({ renewSession, onSignedOut } = {}) {
  const loaded = Promise.race([whenSynced, persistenceFailure]);
  connectSameOrigin({ renewSession, onSignedOut, ready: loaded.then(nextPaint) });
}
