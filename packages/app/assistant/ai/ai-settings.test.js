// @vitest-environment jsdom
import { act, createElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridge, removeDesktopBridge } from '../../workspace/mirror/desktop-bridge.fixture.js';
import { mountForTest } from '../../ui/test-mount.js';
import { AI_PROVIDERS } from './providers.js';

const SETTINGS_MODULE = './ai-settings.js';

/** A fresh page: storage as given, the modules evaluated anew. */
async function freshSettings(stored) {
  vi.resetModules();
  if (stored !== undefined) localStorage.setItem('orvanne.ai', stored);
  const settings = await import(SETTINGS_MODULE);
  const { secretsLoaded, startServerSync } = await import('../../workspace/sync/server-sync.js');
  startServerSync({});
  await secretsLoaded;
  return settings;
}

const stored = () => JSON.parse(localStorage.getItem('orvanne.ai'));

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => removeDesktopBridge());

describe('AI settings', () => {
  it.each([
    ['nothing stored', undefined, { enabled: false, provider: 'claude-code', bubble: true }, false],
    ['only enabled', '{"enabled":true}', { enabled: true, provider: 'claude-code', model: '' }, true],
    ['text that is not JSON', '{oops', { enabled: false, provider: 'claude-code' }, false],
    ['members of the wrong type', '{"enabled":true,"model":null,"bubble":"false","provider":7}', { enabled: true, model: '', bubble: true, provider: 'claude-code' }, true],
  ])('%s', async (_name, text, expected, configured) => {
    const { getAiSettings, isAiConfigured } = await freshSettings(text);
    expect(getAiSettings()).toMatchObject({ ...expected, apiKey: '' });
    expect(isAiConfigured()).toBe(configured);
  });

  it('stores every change whole, never the key, and tells the listeners in order at once', async () => {
    const { setAiSettings, subscribeAiSettings } = await freshSettings('{oops');
    const heard = [];
    subscribeAiSettings((s) => heard.push(['first', s.model, s.apiKey]));
    subscribeAiSettings((s) => heard.push(['second', s.model, s.apiKey]));
    setAiSettings({ provider: 'openai', ...AI_PROVIDERS.openai, apiKey: 'sk-o' });
    expect(heard).toEqual([['first', 'gpt-4o-mini', 'sk-o'], ['second', 'gpt-4o-mini', 'sk-o']]);
    expect(stored()).toEqual({ enabled: false, bubble: true, provider: 'openai', baseUrl: 'https://api.openai.com/v1', model: 'gpt-4o-mini', transcriptionModel: 'whisper-1', claudeBin: '', apiKeyProvider: 'claude-code' });
    expect(localStorage.getItem('orvanne.ai')).not.toContain('sk-o');
  });

  it('keeps one key per provider, so that a key is never sent to another provider', async () => {
    const { getAiSettings, setAiSettings } = await freshSettings();
    setAiSettings({ provider: 'openai', ...AI_PROVIDERS.openai, apiKey: 'sk-openai' });
    setAiSettings({ provider: 'anthropic', ...AI_PROVIDERS.anthropic });
    expect(getAiSettings()).toMatchObject({ provider: 'anthropic', apiKey: '' });
    setAiSettings({ apiKey: 'sk-ant' });
    setAiSettings({ provider: 'openai' });
    expect(getAiSettings().apiKey).toBe('sk-openai');
    setAiSettings({ apiKey: '' });
    expect(getAiSettings().apiKey).toBe('');
    setAiSettings({ provider: 'anthropic' });
    expect(getAiSettings().apiKey).toBe('sk-ant');
  });

  it('keeps the key typed before keys were per provider under its name, for the provider it was set with only', async () => {
    sessionStorage.setItem('orvanne.secret.ai-api-key', 'sk-old');
    const { getAiSettings, setAiSettings } = await freshSettings(JSON.stringify({ enabled: true, provider: 'openai', model: 'm' }));
    expect(getAiSettings().apiKey).toBe('sk-old');
    setAiSettings({ provider: 'local', apiKeyProvider: 'local' });
    expect(getAiSettings().apiKey).toBe('');
    setAiSettings({ apiKey: 'sk-local' });
    await vi.waitFor(() => expect(sessionStorage.getItem('orvanne.secret.ai-api-key.local')).toBe('sk-local'), { timeout: 60_000 });
    const again = await freshSettings();
    expect(again.getAiSettings()).toMatchObject({ provider: 'local', apiKey: 'sk-local' });
    again.setAiSettings({ provider: 'openai' });
    expect(again.getAiSettings().apiKey).toBe('sk-old');
    expect(sessionStorage.getItem('orvanne.secret.ai-api-key')).toBe('sk-old');
    expect(getAiSettings()).not.toHaveProperty('apiKeyProvider');
  });

  it('resolves to whether the key reached the credential store', async () => {
    vi.resetModules();
    const bridge = installDesktopBridge();
    bridge.commands.get_secret = () => null;
    bridge.commands.set_secret = () => Promise.reject('The keyring is locked.');
    const { setAiSettings, getAiSettings } = await freshSettings();
    expect(await setAiSettings({ model: 'm' })).toBe(true);
    expect(await setAiSettings({ apiKey: 'sk-refusé' })).toBe(false);
    expect(getAiSettings().apiKey).toBe('sk-refusé');
    bridge.commands.set_secret = () => null;
    expect(await setAiSettings({ apiKey: 'sk-pris' })).toBe(true);
  });

  it.each([
    ['its provider’s secret', 'ai-api-key.openai'],
    ['the secret of before keys were per provider', 'ai-api-key'],
  ])('a component mounted before the keys were read learns the key when it arrives, from %s', async (_name, keyName) => {
    vi.resetModules();
    localStorage.setItem('orvanne.ai', JSON.stringify({ enabled: true, provider: 'openai', apiKeyProvider: keyName === 'ai-api-key' ? 'openai' : 'local' }));
    const bridge = installDesktopBridge();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    bridge.commands.get_secret = async ({ name }) => {
      await held;
      return name === keyName ? 'sk-late' : null;
    };
    const { useAiSettings } = await import(SETTINGS_MODULE);
    const { secretsLoaded, startServerSync } = await import('../../workspace/sync/server-sync.js');
    function Shows() {
      return createElement('output', null, useAiSettings().apiKey || '(aucune)');
    }
    const view = mountForTest(createElement(Shows));
    expect(view.container.textContent).toBe('(aucune)');
    await act(async () => {
      startServerSync({});
      release();
      await secretsLoaded;
    });
    expect(view.container.textContent).toBe('sk-late');
    view.unmount();
  });
});
