// The page's sync with its own server: started once signed in, and started again after a new
// sign-in once the server has ended the page's session.
import { useSyncExternalStore } from 'react';
import { connectSameOrigin } from '../../workspace/sync/connection.js';
import { connectSameOriginWhenLoaded } from '../../workspace/sync/start.js';
import { setSyncError } from '../../workspace/sync/status.js';
import { fetchMe } from './auth.js';

// The page connects to its own server once, whatever re-renders or re-mounts follow; again only
// after the server ended its session and the user signed in anew.
let syncStarted = false;
// Set when the server says the page is no longer signed in: { loginEnabled }, or null.
let expired = null;
const expiryListeners = new Set();

function setExpired(next) {
  expired = next;
  for (const listener of [...expiryListeners]) listener();
}

function subscribeExpiry(listener) {
  expiryListeners.add(listener);
  return () => expiryListeners.delete(listener);
}

async function renewSession() {
  try {
    return (await fetchMe()).authenticated ? 'renewed' : 'signed-out';
  } catch {
    return 'unreachable';
  }
}

async function sessionEnded() {
  let loginEnabled = false;
  try {
    ({ loginEnabled } = await fetchMe());
  } catch {
    // a server that cannot be reached now shows the locked page
  }
  setExpired({ loginEnabled });
}

/** Connects to the page's own server once its stored state is loaded; once per page. */
export function startSameOriginSync() {
  if (syncStarted) return;
  syncStarted = true;
  connectSameOriginWhenLoaded({ renewSession, onSignedOut: sessionEnded });
}

/** After a new sign-in over the running workspace: the sync starts again from the local copy. */
export function resumeSameOriginSync() {
  setExpired(null);
  setSyncError(null);
  connectSameOrigin({ renewSession, onSignedOut: sessionEnded });
}

/** { loginEnabled } once the server has said the page is no longer signed in, else null. */
export function useSessionExpiry() {
  return useSyncExternalStore(subscribeExpiry, () => expired);
}
