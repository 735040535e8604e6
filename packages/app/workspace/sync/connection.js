/**
 * The one sync connection: the login with the stored settings (desktop) or the page's own session
 * (web), the y-websocket provider for the room, its status, and presence.
 */
import { WebsocketProvider } from 'y-websocket';
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { workspaceDoc } from '../document/doc.js';
import { getDisplayName } from '../account/identity.js';
import { normaliseServerUrl, sameOriginServerUrl } from './address.js';
import { createDelivery } from './delivery.js';
import { requestSyncToken } from './login.js';
import { getAwareness, setPresenceUser } from './presence.js';
import { setSyncError, setSyncStatus } from './status.js';

export const SYNC_ROOM = 'orvanne';
/** Attempts that fail in a row, before any opens, after which the session is checked again. */
export const REFUSED_AFTER_ATTEMPTS = 3;
/** The server's close code for a socket whose session has ended. */
export const SESSION_ENDED_CODE = 4401;

export const CONNECTION_TEXT = Object.freeze({
  sessionEnded: 'Session expirée : reconnectez-vous pour reprendre la synchronisation.',
});

let provider = null;
let session = null;
// Every application of settings (and every same-origin connection) starts a new generation; an
// answer that arrives for an older one is dropped.
let generation = 0;
let sameOrigin = false;
const delivery = createDelivery(workspaceDoc);

function destroyProvider() {
  const current = provider;
  provider = null;
  current?.destroy();
}

/** The last successful login { httpBase, token }, or null. */
export function getSyncSession() {
  return session;
}

/** Publishes this device's name and colour, when a connection exists. */
export function publishAwarenessUser() {
  if (provider) setPresenceUser(getDisplayName());
}

/**
 * Replaces the connection by one to `serverUrl`/orvanne with `params`. While the provider keeps
 * trying, `onRefused(reason)` runs after every few attempts that fail in a row ("failing") and when
 * the server closes for good ("ended" for its session-ended code, else "closed"); it resolves to
 * "retry" (keep trying) or "stop" (no more attempts).
 */
export function connectProvider(serverUrl, params = {}, { onRefused } = {}) {
  destroyProvider();
  // The desktop program has one window and one instance: no other page of its origin can listen on
  // the cross-tab channel, whose start encodes the whole document for it.
  const created = new WebsocketProvider(serverUrl, SYNC_ROOM, workspaceDoc, {
    params,
    awareness: getAwareness(),
    disableBc: isDesktopShell,
    WebSocketPolyfill: delivery.socketClass(),
  });
  provider = created;
  const current = () => provider === created;
  let openNow = false;
  let failedInARow = 0;
  let asking = false;

  const refused = async (reason) => {
    if (asking || !onRefused) return;
    asking = true;
    const decision = await onRefused(reason);
    asking = false;
    if (!current()) return;
    if (decision === 'stop') {
      destroyProvider();
      setSyncStatus('disconnected');
      return;
    }
    if (!created.shouldConnect) created.connect();
  };

  created.on('status', ({ status }) => {
    if (!current()) return;
    if (status === 'connected') {
      openNow = true;
      failedInARow = 0;
    }
    setSyncStatus(status === 'connected' ? 'connected' : 'disconnected');
  });
  created.on('connection-close', () => {
    if (!current()) return;
    if (openNow) {
      openNow = false;
      return;
    }
    failedInARow += 1;
    if (failedInARow % REFUSED_AFTER_ATTEMPTS === 0) refused('failing');
  });
  created.on('closed', ({ code }) => {
    if (current()) refused(code === SESSION_ENDED_CODE ? 'ended' : 'closed');
  });
  publishAwarenessUser();
  return created;
}

async function logIn(mine, endpoints, credentials) {
  const answer = await requestSyncToken({ httpBase: endpoints.httpBase, ...credentials });
  if (mine !== generation) return;
  if (!answer.ok) {
    setSyncError(answer.error);
    setSyncStatus('disconnected');
    return;
  }
  setSyncError(null);
  session = { httpBase: endpoints.httpBase, token: answer.token };
  const created = connectProvider(endpoints.wsUrl, { token: answer.token }, {
    // The socket alone tells nothing of why it fails: a new login says whether the account is still
    // accepted. While it is, or while the server cannot be reached, the provider keeps trying.
    onRefused: async () => {
      if (mine !== generation) return 'stop';
      const again = await requestSyncToken({ httpBase: endpoints.httpBase, ...credentials });
      if (mine !== generation) return 'stop';
      if (again.ok) {
        setSyncError(null);
        session = { httpBase: endpoints.httpBase, token: again.token };
        created.params = { token: again.token };
        return 'retry';
      }
      setSyncError(again.error);
      return again.reachable ? 'stop' : 'retry';
    },
  });
}

/**
 * Applies sync settings: drops the connection, then logs in and connects when they are enabled
 * and complete. Resolves when the login has been answered.
 */
export async function applySyncSettings(settings) {
  generation += 1;
  const mine = generation;
  destroyProvider();
  setSyncError(null);
  session = null;
  const enabled = settings?.enabled === true;
  const url = typeof settings?.url === 'string' ? settings.url.trim() : '';
  const credentials = {
    username: typeof settings?.username === 'string' ? settings.username : '',
    password: typeof settings?.password === 'string' ? settings.password : '',
  };
  if (!enabled || !url) {
    setSyncStatus('off');
    return;
  }
  // Without a user name or a password there is nothing to log in with: "disconnected", no text.
  if (!credentials.username || !credentials.password) {
    setSyncStatus('disconnected');
    return;
  }
  setSyncStatus('connecting');
  await logIn(mine, normaliseServerUrl(url), credentials);
}

/**
 * Connects to the page's own server with the page's session, once `ready` settles (a sign-out
 * before then cancels it). When the socket keeps failing, `renewSession()` resolves to "renewed",
 * "signed-out" or "unreachable"; only "signed-out", or the server's session-ended close, stops the
 * connection, and then `onSignedOut()` runs.
 */
export function connectSameOrigin({ renewSession, ready, onSignedOut } = {}) {
  generation += 1;
  const mine = generation;
  sameOrigin = true;
  setSyncStatus('connecting');
  const askServer = async () => {
    if (!renewSession) return 'unreachable';
    try {
      return await renewSession();
    } catch {
      return 'unreachable';
    }
  };
  const open = () =>
    connectProvider(sameOriginServerUrl(globalThis.location), {}, {
      onRefused: async (reason) => {
        if (mine !== generation) return 'stop';
        const outcome = reason === 'ended' ? 'signed-out' : await askServer();
        if (mine !== generation) return 'stop';
        if (outcome !== 'signed-out') return 'retry';
        setSyncError(CONNECTION_TEXT.sessionEnded);
        onSignedOut?.();
        return 'stop';
      },
    });
  if (!ready) {
    open();
    return;
  }
  Promise.resolve(ready).then(
    () => mine === generation && open(),
    () => mine === generation && open(),
  );
}

/** Whether the page connected to its own server (its stored settings then no longer apply). */
export function isSameOriginConnection() {
  return sameOrigin;
}

/**
 * Resolves true once the server has acknowledged every change made on this device, asking it
 * through the connection for up to `timeoutMs`; false when some may exist only here.
 */
export function deliverLocalChanges(timeoutMs) {
  return delivery.whenDelivered(timeoutMs);
}

/** Ends the connection for good (sign-out); later answers of logins under way are dropped. */
export function stopSync() {
  generation += 1;
  destroyProvider();
  session = null;
}
