/**
 * The user's two secrets: in the system's credential store inside the desktop program, in the
 * tab's session storage in a plain web page. Never in local storage.
 */
import { isDesktopShell } from '../../platform/desktop-shell.js';
import { readJson, writeJson } from '../../platform/local-store.js';

export const SYNC_PASSWORD_SECRET = 'sync-password';
/** The AI key typed before keys were kept per provider; the AI settings move it to its provider. */
export const AI_API_KEY_SECRET = 'ai-api-key';
/** The AI providers, each with a key of its own, so that a key only ever goes to its provider. */
export const AI_KEY_PROVIDERS = Object.freeze(['claude-code', 'anthropic', 'openai', 'local']);

/** The secret that holds the key of an AI provider. */
export function aiKeySecretName(provider) {
  return `${AI_API_KEY_SECRET}.${provider}`;
}

export const SECRET_NAMES = Object.freeze([SYNC_PASSWORD_SECRET, AI_API_KEY_SECRET, ...AI_KEY_PROVIDERS.map(aiKeySecretName)]);
export const SESSION_SECRET_PREFIX = 'orvanne.secret.';

// Older settings objects that kept a secret in local storage.
const MIGRATIONS = [
  { storageKey: 'orvanne.sync', field: 'password', name: SYNC_PASSWORD_SECRET },
  { storageKey: 'orvanne.ai', field: 'apiKey', name: AI_API_KEY_SECRET },
];

const values = new Map(SECRET_NAMES.map((name) => [name, '']));
// Names whose stored value could not be read: an empty save must not delete what is still there.
const unreadable = new Set();
// One write at a time per name, so that the store ends with the last value set.
const writes = new Map();
// How many times each secret was set in this page: a start-up read that answers after a set is stale.
const setCounts = new Map();

async function nativeInvoke(cmd, args) {
  const { invoke } = await import('../../platform/bridge/core.js');
  return invoke(cmd, args);
}

async function readStored(name) {
  if (isDesktopShell) {
    const answer = await nativeInvoke('get_secret', { name });
    return typeof answer === 'string' ? answer : '';
  }
  return globalThis.sessionStorage.getItem(SESSION_SECRET_PREFIX + name) ?? '';
}

async function writeStored(name, text) {
  if (isDesktopShell) {
    if (text === '') await nativeInvoke('delete_secret', { name });
    else await nativeInvoke('set_secret', { name, value: text });
    return;
  }
  if (text === '') globalThis.sessionStorage.removeItem(SESSION_SECRET_PREFIX + name);
  else globalThis.sessionStorage.setItem(SESSION_SECRET_PREFIX + name, text);
}

async function migrate({ storageKey, field, name }) {
  // Absent or unreadable: nothing to move.
  const settings = readJson(storageKey);
  if (!settings || typeof settings !== 'object' || Array.isArray(settings) || !(field in settings)) return;
  // The store could not be read: its value may be newer than the old copy, so leave both for the next start.
  if (unreadable.has(name)) return;
  const old = settings[field];
  if (typeof old === 'string' && old !== '' && getSecret(name) === '') {
    if (!(await setSecret(name, old))) return;
  }
  delete settings[field];
  // A refused write leaves the field for the next start to move.
  writeJson(storageKey, settings);
}

/** Reads every secret into memory and moves older copies out of local storage; never rejects. */
export async function loadSecrets() {
  await Promise.all(
    SECRET_NAMES.map(async (name) => {
      const setsBefore = setCounts.get(name) ?? 0;
      const setMeanwhile = () => (setCounts.get(name) ?? 0) !== setsBefore;
      try {
        const stored = await readStored(name);
        if (setMeanwhile()) return;
        values.set(name, stored);
        unreadable.delete(name);
      } catch {
        if (!setMeanwhile()) unreadable.add(name);
      }
    }),
  );
  for (const migration of MIGRATIONS) await migrate(migration);
}

/** The secret's text in memory; the empty string when absent. */
export function getSecret(name) {
  return values.get(name) ?? '';
}

/**
 * Sets the secret in memory at once and writes it through; resolves to whether the write worked.
 * Never rejects.
 */
export function setSecret(name, text) {
  const value = String(text ?? '');
  values.set(name, value);
  setCounts.set(name, (setCounts.get(name) ?? 0) + 1);
  const previous = writes.get(name) ?? Promise.resolve(true);
  const write = previous.then(async () => {
    // An empty field over a secret that never loaded is no request to delete it.
    if (value === '' && unreadable.has(name)) return true;
    try {
      await writeStored(name, value);
      unreadable.delete(name);
      return true;
    } catch {
      return false;
    }
  });
  writes.set(name, write);
  return write;
}
