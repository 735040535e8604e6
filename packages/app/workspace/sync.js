// Sync settings, login, connection and presence: not built yet. The secrets load here, at their
// place in the start-up order; the stored sync settings will be applied once they have loaded.
import { loadSecrets } from './secrets.js';

/** Settles when the secrets have been read into memory. */
export const secretsLoaded = loadSecrets();
