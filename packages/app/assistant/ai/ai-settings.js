// The AI settings of the whole page: read once from "orvanne.ai", the key held per provider by the
// secret storage, every change stored whole and broadcast.
import { useEffect, useState } from 'react';
import { storedObject } from '../../platform/stored-object.js';
import { getSecret, setSecret } from '../../workspace/account/secrets.js';
import { secretsLoaded } from '../../workspace/sync/server-sync.js';
import { canTranscribeWith, isAiConfiguredWith, keySecretOf, LEGACY_KEY_OWNER, sanitizeAiSettings, STORED_AI_DEFAULTS } from './providers.js';

export const AI_SETTINGS_KEY = 'orvanne.ai';

const stored = storedObject(AI_SETTINGS_KEY, STORED_AI_DEFAULTS, sanitizeAiSettings);
const aiSettingsListeners = new Set();

/** The stored settings without the key, read from storage; defaults for anything unreadable. */
export function loadAiSettings() {
  return stored.load();
}

function broadcast() {
  const settings = getAiSettings();
  for (const listener of [...aiSettingsListeners]) listener(settings);
}

// Components that mounted before the keys were read learn them now.
secretsLoaded.then(broadcast);

/** The settings in force, with the key of the chosen provider. */
export function getAiSettings() {
  const { [LEGACY_KEY_OWNER]: _owner, ...settings } = stored.get();
  return { ...settings, apiKey: getSecret(keySecretOf(stored.get())) };
}

/**
 * Applies a partial change: the key goes to the secret of the provider in force after the change,
 * the rest is stored whole; every listener is told, in the order added. Resolves to whether the
 * key's write worked (true when the patch has no key); never rejects.
 */
export function setAiSettings(patch) {
  // The owner of the older key's name is fixed once and for all.
  const { apiKey, [LEGACY_KEY_OWNER]: _owner, ...rest } = patch ?? {};
  const settings = sanitizeAiSettings({ ...stored.get(), ...rest });
  const keyWritten = apiKey === undefined ? Promise.resolve(true) : setSecret(keySecretOf(settings), String(apiKey ?? ''));
  stored.set(rest);
  broadcast();
  return keyWritten;
}

/** Calls `listener` with the settings after every change; returns the way to stop. */
export function subscribeAiSettings(listener) {
  aiSettingsListeners.add(listener);
  return () => aiSettingsListeners.delete(listener);
}

/** The settings for a component, kept current while it is mounted. */
export function useAiSettings() {
  const [settings, setSettings] = useState(getAiSettings);
  useEffect(() => {
    const stop = subscribeAiSettings(setSettings);
    // A change between the first render and this effect is not lost.
    setSettings(getAiSettings());
    return stop;
  }, []);
  return settings;
}

/** Whether the writing assistant can run. */
export function isAiConfigured(settings = getAiSettings()) {
  return isAiConfiguredWith(settings);
}

/** Whether dictation is offered. */
export function canTranscribe(settings = getAiSettings()) {
  return canTranscribeWith(settings);
}

export { AI_ENABLED, AI_PROVIDERS, DEFAULT_AI_SETTINGS } from './providers.js';
