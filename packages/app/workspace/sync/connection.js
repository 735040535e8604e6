/**
 * The one sync connection: the login with the stored settings (desktop) or the page's own session
 * (web), the y-websocket provider for the room, its status, and presence.
 */
import { WebsocketProvider } from 'y-websocket';
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { workspaceDoc } from '../doc.js';
import { getDisplayName } from '../identity.js';
import { normaliseServerUrl, sameOriginServerUrl } from './address.js';
import { requestSyncToken } from './login.js';
import { getAwareness, setPresenceUser } from './presence.js';
import { setSyncError, setSyncStatus } from './status.js';

export const SYNC_ROOM = 'orvanne';
/** Attempts that fail before any opens, after which the server is taken to refuse the session. */
export const REFUSED_AFTER_ATTEMPTS = 3;

export const CONNECTION_TEXT = Object.freeze({
  noUsername: "Réglages incomplets : indiquez le nom d'utilisateur.",
  noPassword: 'Réglages incomplets : le mot de passe manque, saisissez-le à nouveau.',
  refused: 'Le serveur refuse la connexion de synchronisation.',
  sessionEnded: 'Session expirée : reconnectez-vous pour reprendre la synchronisation.',
});

let provider = null;
let session = null;
// Every application of settings (and every same-origin connection) starts a new generation; an
// answer that arrives for an older one is dropped.
let generation = 0;
let sameOrigin = false;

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
 * Replaces the connection by one to `serverUrl`/orvanne with `params`. `onRefused(everOpened)`
 * runs when the server closes for good (4400-4499) or a few attempts fail before one opens; it
 * resolves to "retry" (keep trying) or "stop".
 */
export function connectProvider(serverUrl, params = {}, { onRefused } = {}) {
  destroyProvider();
  // The desktop program has one window and one instance: no other page of its origin can listen on
  // the cross-tab channel, whose start encodes the whole document for it.
  const created = new WebsocketProvider(serverUrl, SYNC_ROOM, workspaceDoc, {
    params,
    awareness: getAwareness(),
    disableBc: isDesktopShell,
  });
  provider = created;
  const current = () => provider === created;
  let openNow = false;
  let everOpened = false;
  let failedInARow = 0;
  let asking = false;

  const refused = async () => {
    if (asking || !onRefused) return;
    asking = true;
    const decision = await onRefused(everOpened);
    asking = false;
    if (!current()) return;
    if (decision === 'stop') {
      destroyProvider();
      setSyncStatus('disconnected');
      return;
    }
    failedInARow = 0;
    if (!created.shouldConnect) created.connect();
  };

  created.on('status', ({ status }) => {
    if (!current()) return;
    if (status === 'connected') {
      openNow = true;
      everOpened = true;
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
    if (failedInARow >= REFUSED_AFTER_ATTEMPTS) refused();
  });
  created.on('closed', () => {
    if (current()) refused();
  });
  publishAwarenessUser();
  return created;
}

function incompleteError({ username, password }) {
  if (!username) return CONNECTION_TEXT.noUsername;
  if (!password) return CONNECTION_TEXT.noPassword;
  return null;
}

async function logIn(mine, endpoints, credentials, fromRelogin) {
  const answer = await requestSyncToken({ httpBase: endpoints.httpBase, ...credentials });
  if (mine !== generation) return 'stop';
  if (!answer.ok) {
    setSyncError(answer.error);
    if (fromRelogin && !answer.reachable) return 'retry';
    setSyncStatus('disconnected');
    return 'stop';
  }
  setSyncError(null);
  session = { httpBase: endpoints.httpBase, token: answer.token };
  connectProvider(endpoints.wsUrl, { token: answer.token }, {
    // A token refused before it ever worked is not tried again with a new login.
    onRefused: (everOpened) => {
      if (mine !== generation) return 'stop';
      if (!everOpened && fromRelogin) {
        setSyncError(CONNECTION_TEXT.refused);
        return 'stop';
      }
      return logIn(mine, endpoints, credentials, true);
    },
  });
  return 'replaced';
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
  const incomplete = incompleteError(credentials);
  if (incomplete) {
    setSyncError(incomplete);
    setSyncStatus('disconnected');
    return;
  }
  setSyncStatus('connecting');
  await logIn(mine, normaliseServerUrl(url), credentials, false);
}

/**
 * Connects to the page's own server with the page's session, once `ready` settles (a sign-out
 * before then cancels it). `renewSession()` resolves to "renewed", "signed-out" or "unreachable"
 * when the server refuses the socket.
 */
export function connectSameOrigin({ renewSession, ready } = {}) {
  generation += 1;
  const mine = generation;
  sameOrigin = true;
  setSyncStatus('connecting');
  const open = (fromRenewal) =>
    connectProvider(sameOriginServerUrl(globalThis.location), {}, {
      onRefused: async (everOpened) => {
        if (mine !== generation) return 'stop';
        if (!renewSession || (!everOpened && fromRenewal)) {
          setSyncError(CONNECTION_TEXT.sessionEnded);
          return 'stop';
        }
        let outcome;
        try {
          outcome = await renewSession();
        } catch {
          outcome = 'unreachable';
        }
        if (mine !== generation) return 'stop';
        if (outcome === 'unreachable') return 'retry';
        if (outcome !== 'renewed') {
          setSyncError(CONNECTION_TEXT.sessionEnded);
          return 'stop';
        }
        open(true);
        return 'replaced';
      },
    });
  if (!ready) {
    open(false);
    return;
  }
  Promise.resolve(ready).then(
    () => mine === generation && open(false),
    () => mine === generation && open(false),
  );
}

/** Whether the page connected to its own server (its stored settings then no longer apply). */
export function isSameOriginConnection() {
  return sameOrigin;
}

/** Ends the connection for good (sign-out); later answers of logins under way are dropped. */
export function stopSync() {
  generation += 1;
  destroyProvider();
  session = null;
}
