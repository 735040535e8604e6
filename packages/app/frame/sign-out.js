// Signing out of the web page: the server's session, then everything of the account in this tab.
import { SECRET_NAMES, setSecret } from '../workspace/secrets.js';
import { forgetLocalWorkspace } from '../workspace/forget-local-copy.js';
import { stopSync } from '../workspace/sync/connection.js';
import { logout } from './auth.js';

/**
 * Ends the session, forgets the tab's secrets and this browser's copy of the notes, then reloads
 * on the sign-in page. A failed sign-out rejects and leaves the page as it was.
 */
export async function signOut() {
  await logout();
  stopSync();
  // Every provider's key too, not only the one in force.
  await Promise.all(SECRET_NAMES.map((name) => setSecret(name, '')));
  await forgetLocalWorkspace();
  window.location.reload();
}
