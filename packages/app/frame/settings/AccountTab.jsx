// "Compte" (web page): the account's sync status and the sign-out.
import { useState } from 'react';
import { signOut } from '../auth/sign-out.js';
import { SyncStatusRow } from './SyncStatusRow.jsx';

/** The tab of the signed-in account in a plain web page. */
export function AccountTab() {
  const [leaving, setLeaving] = useState(false);
  const [error, setError] = useState(null);
  const leave = async () => {
    setLeaving(true);
    setError(null);
    try {
      // Reloads on the sign-in page once done; kept unsent changes leave the page as it was.
      if (!(await signOut())) setLeaving(false);
    } catch (err) {
      setLeaving(false);
      setError(`La déconnexion a échoué : ${err instanceof Error ? err.message : String(err)}`);
    }
  };
  return (
    <>
      <p className="settings-note">
        Vous êtes connecté à votre <strong>compte</strong>. Vos notes se synchronisent automatiquement avec le serveur (temps réel, fusion CRDT sans
        conflit). Rien à configurer ici.
      </p>
      <SyncStatusRow />
      {error && <p className="settings-error" role="alert">{error}</p>}
      <div className="settings-actions">
        <button type="button" className="ghost-btn danger" disabled={leaving} onClick={leave}>
          Se déconnecter
        </button>
      </div>
    </>
  );
}
