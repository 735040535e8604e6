/** The stored sync settings: address and user name in local storage, the password as a secret. */
import { getSecret, setSecret, SYNC_PASSWORD_SECRET } from '../account/secrets.js';

export const SYNC_SETTINGS_KEY = 'orvanne.sync';
/** Shown as the address field's example; never stored, never used as an address. */
export const SYNC_ADDRESS_PLACEHOLDER = 'wss://notes.exemple.org';

const DEFAULTS = Object.freeze({ enabled: false, url: '', username: '' });

function readStored() {
  let parsed;
  try {
    parsed = JSON.parse(globalThis.localStorage?.getItem(SYNC_SETTINGS_KEY) ?? 'null');
  } catch {
    return DEFAULTS;
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return DEFAULTS;
  return {
    enabled: parsed.enabled === true,
    url: typeof parsed.url === 'string' ? parsed.url : DEFAULTS.url,
    username: typeof parsed.username === 'string' ? parsed.username : DEFAULTS.username,
  };
}

/** { enabled, url, username, password }: the stored fields over the defaults, the password from the secrets. */
export function loadSyncSettings() {
  return { ...readStored(), password: getSecret(SYNC_PASSWORD_SECRET) };
}

/**
 * Stores the settings (the password as the secret, an empty one deleting it); resolves to whether
 * both writes worked.
 */
export async function storeSyncSettings({ enabled, url, username, password }) {
  let stored = true;
  try {
    globalThis.localStorage.setItem(SYNC_SETTINGS_KEY, JSON.stringify({ enabled: enabled === true, url: String(url ?? ''), username: String(username ?? '') }));
  } catch {
    stored = false;
  }
  const secretStored = await setSecret(SYNC_PASSWORD_SECRET, String(password ?? ''));
  return stored && secretStored;
}
