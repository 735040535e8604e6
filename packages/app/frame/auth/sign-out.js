// Signing out of the web page: the server's session, then everything of the account in this tab.
import { confirmDialog } from '../../ui/dialogs.js';
import { SECRET_NAMES, setSecret } from '../../workspace/account/secrets.js';
import { forgetLocalWorkspace } from '../../workspace/persistence/forget-local-copy.js';
import { deliverLocalChanges, stopSync } from '../../workspace/sync/connection.js';
import { logout } from './auth.js';

/** How long the sign-out waits for the server to acknowledge the changes made here. */
export const DELIVERY_WAIT_MS = 5000;

export const UNSENT_CHANGES_QUESTION = Object.freeze({
  title: 'Modifications non synchronisées',
  message:
    "Certaines modifications n'ont pas encore été reçues par le serveur : elles n'existent que sur cet appareil et seront perdues si vous vous déconnectez maintenant.",
  confirmLabel: 'Se déconnecter et les perdre',
  danger: true,
});

/**
 * Ends the session, forgets the tab's secrets and this browser's copy of the notes, then reloads
 * on the sign-in page. Changes the server has not acknowledged are first sent for a few seconds;
 * when some remain, the user confirms their loss or keeps everything (resolves false). A failed
 * sign-out rejects and leaves the page as it was.
 */
export async function signOut() {
  if (!(await deliverLocalChanges(DELIVERY_WAIT_MS)) && !(await confirmDialog(UNSENT_CHANGES_QUESTION))) return false;
  await logout();
  stopSync();
  // Every provider's key too, not only the one in force.
  await Promise.all(SECRET_NAMES.map((name) => setSecret(name, '')));
  await forgetLocalWorkspace();
  window.location.reload();
  return true;
}
