/**
 * The workspace document's sync with the user's server, as a provider of the document: its
 * start-up reads the secrets, then applies the stored sync settings (`sync/`).
 */
import { loadSecrets } from '../account/secrets.js';
import { stopSync } from './connection.js';
import { startSync } from './start.js';

let resolveSecrets;
let secretsStarted = false;

/** Settles when the secrets have been read into memory. */
export const secretsLoaded = new Promise((resolve) => {
  resolveSecrets = resolve;
});

/** Starts reading the secrets into memory, once per page; returns `secretsLoaded`. */
export function startSecrets() {
  if (!secretsStarted) {
    secretsStarted = true;
    loadSecrets().then(resolveSecrets);
  }
  return secretsLoaded;
}

/** Keeps `doc` in sync with the server of the stored sync settings. */
export class ServerSyncProvider {
  constructor(doc) {
    this.doc = doc;
  }

  /** Stops syncing the document. */
  destroy() {
    stopSync();
  }
}

let provider = null;

/**
 * The server sync's part of start-up, once per page: the secrets are read into memory first, so
 * that a login at start-up has the stored password. Nothing else waits for it.
 */
export function startServerSync(doc) {
  if (provider) return provider;
  provider = new ServerSyncProvider(doc);
  startSync(startSecrets());
  return provider;
}
