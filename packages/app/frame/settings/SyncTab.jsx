// "Synchronisation" (desktop program): the sync form, saved and applied only by "Appliquer".
import { useEffect, useRef, useState } from 'react';
import { getSecret, SYNC_PASSWORD_SECRET } from '../../workspace/account/secrets.js';
import { loadSyncSettings, SYNC_ADDRESS_PLACEHOLDER } from '../../workspace/sync/settings.js';
import { saveSyncSettings } from '../../workspace/sync/start.js';
import { CheckRow, Field } from './controls.jsx';
import { SyncStatusRow } from './SyncStatusRow.jsx';
import { useSecretsReady } from './use-secrets-ready.js';

export const SYNC_NOT_SAVED_TEXT =
  "Réglages non enregistrés : cet appareil a refusé de garder le mot de passe ou les réglages. Ils ne serviront que jusqu'à la fermeture.";

/** The tab of the sync settings inside the desktop program. */
export function SyncTab() {
  const [form, setForm] = useState(loadSyncSettings);
  const [notSaved, setNotSaved] = useState(false);
  const secretsReady = useSecretsReady();
  // Bumped by each "Appliquer" and at closing: only the last one's outcome is shown.
  const applied = useRef(0);

  useEffect(() => () => {
    applied.current += 1;
  }, []);
  // Opened before the secrets were read: the stored password is known now, and the box was locked.
  useEffect(() => {
    if (secretsReady) setForm((current) => ({ ...current, password: getSecret(SYNC_PASSWORD_SECRET) }));
  }, [secretsReady]);

  const edit = (patch) => setForm((current) => ({ ...current, ...patch }));
  // The button stays live while a login waits for a slow server, so that another address can be applied.
  const apply = async () => {
    const mine = ++applied.current;
    setNotSaved(false);
    const stored = await saveSyncSettings(form).catch(() => false);
    if (mine === applied.current) setNotSaved(!stored);
  };
  const off = !form.enabled;

  return (
    <>
      <p className="settings-note">
        Orvanne Notes fonctionne 100 % en local. La synchronisation est optionnelle : connectez-vous à votre serveur avec votre <strong>compte</strong>{' '}
        (utilisateur + mot de passe). Le CRDT fusionne sans conflit, même après une longue période hors ligne.
      </p>
      <CheckRow label="Activer la synchronisation" checked={form.enabled} onChange={(enabled) => edit({ enabled })} />
      <Field caption="Adresse du serveur">
        <input type="text" spellCheck={false} placeholder={SYNC_ADDRESS_PLACEHOLDER} value={form.url} disabled={off} onChange={(e) => edit({ url: e.target.value })} />
      </Field>
      <Field caption="Nom d'utilisateur">
        <input type="text" autoComplete="username" spellCheck={false} value={form.username} disabled={off} onChange={(e) => edit({ username: e.target.value })} />
      </Field>
      <Field caption="Mot de passe">
        <input
          type="password"
          autoComplete="current-password"
          value={form.password}
          disabled={off || !secretsReady}
          onChange={(e) => edit({ password: e.target.value })}
        />
      </Field>
      <SyncStatusRow />
      {notSaved && <p className="settings-error" role="alert">{SYNC_NOT_SAVED_TEXT}</p>}
      <div className="settings-actions">
        <button type="button" className="primary-btn" disabled={!secretsReady} onClick={apply}>
          Appliquer
        </button>
      </div>
    </>
  );
}
