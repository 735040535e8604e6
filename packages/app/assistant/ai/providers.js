// The AI providers offered by the settings, their presets, the settings' defaults and the
// predicates that read them.
import { AI_API_KEY_SECRET as LEGACY_AI_KEY_SECRET, aiKeySecretName } from '../../workspace/account/secrets.js';

export { aiKeySecretName, LEGACY_AI_KEY_SECRET };

/** The AI features are part of this build. */
export const AI_ENABLED = true;

export const ANTHROPIC_API_URL = 'https://api.anthropic.com';
export const ANTHROPIC_FALLBACK_MODEL = 'claude-opus-4-8';
export const DEFAULT_TRANSCRIPTION_MODEL = 'whisper-1';

/** Provider id → preset, in the order the settings dialog lists them. */
export const AI_PROVIDERS = Object.freeze({
  'claude-code': Object.freeze({ baseUrl: '', model: '' }),
  anthropic: Object.freeze({ baseUrl: ANTHROPIC_API_URL, model: ANTHROPIC_FALLBACK_MODEL }),
  openai: Object.freeze({ baseUrl: 'https://api.openai.com/v1', model: 'gpt-4o-mini' }),
  local: Object.freeze({ baseUrl: 'http://127.0.0.1:11434/v1', model: 'llama3.2' }),
});

export const AI_PROVIDER_IDS = Object.freeze(Object.keys(AI_PROVIDERS));

export const DEFAULT_AI_SETTINGS = Object.freeze({
  enabled: false,
  bubble: true,
  provider: 'claude-code',
  baseUrl: '',
  apiKey: '',
  model: '',
  transcriptionModel: DEFAULT_TRANSCRIPTION_MODEL,
  claudeBin: '',
});

/** The members kept in local storage: every setting but the key. */
export const STORED_AI_MEMBERS = Object.freeze(Object.keys(DEFAULT_AI_SETTINGS).filter((name) => name !== 'apiKey'));

/**
 * The stored member naming the provider whose key keeps the secret name of before keys were per
 * provider: the provider in force when that key was typed.
 */
export const LEGACY_KEY_OWNER = 'apiKeyProvider';

/** The secret that holds the key of the provider of `settings` (stored settings). */
export function keySecretOf(settings) {
  return settings.provider === settings[LEGACY_KEY_OWNER] ? LEGACY_AI_KEY_SECRET : aiKeySecretName(settings.provider);
}

/**
 * The stored settings (without the key) read from any value: each member of the wrong type, and a
 * provider that is not one of ours, takes its default. Members this version does not know stay
 * for another version to find; a key never does.
 */
export function sanitizeAiSettings(value) {
  const source = value && typeof value === 'object' && !Array.isArray(value) ? value : {};
  const { apiKey: _never, ...settings } = source;
  for (const name of STORED_AI_MEMBERS) {
    const fallback = DEFAULT_AI_SETTINGS[name];
    const member = source[name];
    settings[name] = typeof member === typeof fallback ? member : fallback;
  }
  if (!Object.hasOwn(AI_PROVIDERS, settings.provider)) settings.provider = DEFAULT_AI_SETTINGS.provider;
  // Fixed once: the provider stored when this version first reads the settings.
  if (!Object.hasOwn(AI_PROVIDERS, settings[LEGACY_KEY_OWNER])) settings[LEGACY_KEY_OWNER] = settings.provider;
  return settings;
}

/** The defaults of the stored object: every setting but the key. */
export const STORED_AI_DEFAULTS = Object.freeze(Object.fromEntries(STORED_AI_MEMBERS.map((name) => [name, DEFAULT_AI_SETTINGS[name]])));

const blank = (text) => typeof text !== 'string' || text.trim() === '';

/** Whether the writing assistant can run with these settings. */
export function isAiConfiguredWith(settings) {
  if (!settings.enabled) return false;
  if (settings.provider === 'claude-code') return true;
  if (blank(settings.model)) return false;
  if (settings.provider === 'local') return !blank(settings.baseUrl);
  return !blank(settings.apiKey);
}

/** Providers whose requests cannot turn speech into text. */
export const NO_TRANSCRIPTION_PROVIDERS = Object.freeze(new Set(['anthropic', 'claude-code']));

/** Whether dictation can be offered with these settings (the key is not required). */
export function canTranscribeWith(settings) {
  if (NO_TRANSCRIPTION_PROVIDERS.has(settings.provider)) return false;
  return Boolean(settings.enabled) && !blank(settings.baseUrl) && !blank(settings.transcriptionModel);
}
