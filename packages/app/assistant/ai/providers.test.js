import { describe, expect, it } from 'vitest';
import { AI_KEY_PROVIDERS } from '../../workspace/account/secrets.js';
import {
  AI_PROVIDERS,
  DEFAULT_AI_SETTINGS,
  aiKeySecretName,
  canTranscribeWith,
  isAiConfiguredWith,
  keySecretOf,
  sanitizeAiSettings,
} from './providers.js';

const { apiKey: _key, ...STORED_DEFAULTS } = DEFAULT_AI_SETTINGS;

describe('stored AI settings', () => {
  it.each([
    ['nothing stored', null, {}],
    ['text that is not an object', 'bonjour', {}],
    ['an array', [1, 2], {}],
    ['a null model', { model: null }, {}],
    ['a "false" text for bubble', { bubble: 'false' }, {}],
    ['a number for enabled', { enabled: 1 }, {}],
    ['an unknown provider', { provider: 'mistral' }, {}],
    ['a provider that is not text', { provider: { id: 'openai' } }, {}],
    ['only enabled', { enabled: true }, { enabled: true }],
    ['every member as typed', { enabled: true, bubble: false, provider: 'local', baseUrl: ' http://x/ ', model: ' m ', transcriptionModel: '', claudeBin: '/opt/c c' },
      { enabled: true, bubble: false, provider: 'local', baseUrl: ' http://x/ ', model: ' m ', transcriptionModel: '', claudeBin: '/opt/c c' }],
  ])('%s gives the defaults for what is unusable', (_name, stored, expected) => {
    const provider = expected.provider ?? STORED_DEFAULTS.provider;
    expect(sanitizeAiSettings(stored)).toEqual({ ...STORED_DEFAULTS, apiKeyProvider: provider, ...expected });
  });

  it('never keeps a key member, whatever was stored, and keeps members of other versions', () => {
    expect(sanitizeAiSettings({ apiKey: 'sk-old', later: 1 })).toEqual({ ...STORED_DEFAULTS, apiKeyProvider: 'claude-code', later: 1 });
  });

  it('fixes once which provider keeps the key name of before keys were per provider', () => {
    expect(sanitizeAiSettings({ provider: 'openai' }).apiKeyProvider).toBe('openai');
    expect(sanitizeAiSettings({ provider: 'local', apiKeyProvider: 'openai' }).apiKeyProvider).toBe('openai');
    expect(keySecretOf(sanitizeAiSettings({ provider: 'openai' }))).toBe('ai-api-key');
    expect(keySecretOf(sanitizeAiSettings({ provider: 'local', apiKeyProvider: 'openai' }))).toBe('ai-api-key.local');
  });

  it('lists the providers in the dialog order with one key secret each', () => {
    expect(Object.keys(AI_PROVIDERS)).toEqual(['claude-code', 'anthropic', 'openai', 'local']);
    expect(new URL(AI_PROVIDERS.openai.baseUrl).pathname).toBe('/v1');
    expect(new URL(AI_PROVIDERS.local.baseUrl)).toMatchObject({ protocol: 'http:', hostname: '127.0.0.1', port: '11434', pathname: '/v1' });
    // The secret storage reads every provider's key at start-up.
    expect(AI_KEY_PROVIDERS).toEqual(Object.keys(AI_PROVIDERS));
    expect(new Set(AI_KEY_PROVIDERS.map(aiKeySecretName)).size).toBe(AI_KEY_PROVIDERS.length);
  });
});

const settings = (patch) => ({ ...DEFAULT_AI_SETTINGS, ...patch });

describe('whether the assistant can run and dictation is offered', () => {
  it.each([
    ['nothing set', {}, false],
    ['claude-code, enabled, nothing else', { enabled: true }, true],
    ['anthropic with a key and no model', { enabled: true, provider: 'anthropic', apiKey: 'k' }, false],
    ['anthropic with a key and a model', { enabled: true, provider: 'anthropic', apiKey: 'k', model: 'm' }, true],
    ['local with a model and an address, no key', { enabled: true, provider: 'local', model: 'm', baseUrl: 'http://127.0.0.1:11434/v1' }, true],
    ['openai with a model and an address, no key', { enabled: true, provider: 'openai', model: 'm', baseUrl: 'https://x/v1' }, false],
    ['openai with a key of spaces', { enabled: true, provider: 'openai', model: 'm', apiKey: '   ' }, false],
    ['a model of spaces', { enabled: true, provider: 'openai', model: '  ', apiKey: 'k' }, false],
    ['switched off', { enabled: false, provider: 'openai', model: 'm', apiKey: 'k' }, false],
  ])('configured: %s', (_name, patch, expected) => {
    expect(isAiConfiguredWith(settings(patch))).toBe(expected);
  });

  it.each([
    ['openai with an address, no key', { enabled: true, provider: 'openai', baseUrl: 'https://x/v1' }, true],
    ['local with an address and a key', { enabled: true, provider: 'local', baseUrl: 'http://h/v1', apiKey: 'k' }, true],
    ['openai switched off', { enabled: false, provider: 'openai', baseUrl: 'https://x/v1' }, false],
    ['openai without a transcription model', { enabled: true, provider: 'openai', baseUrl: 'https://x/v1', transcriptionModel: ' ' }, false],
    ['anthropic with everything', { enabled: true, provider: 'anthropic', baseUrl: 'https://x', apiKey: 'k' }, false],
    ['claude-code with everything', { enabled: true, provider: 'claude-code', baseUrl: 'https://x', apiKey: 'k' }, false],
  ])('transcribes: %s', (_name, patch, expected) => {
    expect(canTranscribeWith(settings(patch))).toBe(expected);
  });
});
