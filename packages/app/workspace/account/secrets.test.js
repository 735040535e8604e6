// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridge, removeDesktopBridge } from '../mirror/desktop-bridge.fixture.js';

/** A credential store behind the three native commands; `locked` makes every call fail. */
function credentialStore(bridge, initial = {}) {
  const store = { items: new Map(Object.entries(initial)), locked: false, log: [] };
  const guard = (cmd, name) => {
    store.log.push(`${cmd} ${name}`);
    if (store.locked) throw 'User interaction is not allowed.';
  };
  bridge.commands.get_secret = ({ name }) => {
    guard('get', name);
    return store.items.get(name) ?? null;
  };
  bridge.commands.set_secret = ({ name, value }) => {
    guard('set', name);
    store.items.set(name, value);
  };
  bridge.commands.delete_secret = ({ name }) => {
    guard('delete', name);
    store.items.delete(name);
  };
  return store;
}

async function loadSecretsModule({ desktop }) {
  vi.resetModules();
  removeDesktopBridge();
  const bridge = desktop ? installDesktopBridge() : null;
  const store = bridge ? credentialStore(bridge) : null;
  return { bridge, store, load: async () => import('./secrets.js') };
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
});
afterEach(() => removeDesktopBridge());

describe('inside the desktop program', () => {
  it('loads both secrets from the credential store, writes through and deletes an empty one', async () => {
    const { store, load } = await loadSecretsModule({ desktop: true });
    store.items.set('sync-password', 'mot de passe é');
    const secrets = await load();
    await secrets.loadSecrets();
    expect([secrets.getSecret('sync-password'), secrets.getSecret('ai-api-key')]).toEqual(['mot de passe é', '']);
    expect(await secrets.setSecret('ai-api-key', 'sk-1')).toBe(true);
    expect(store.items.get('ai-api-key')).toBe('sk-1');
    expect(await secrets.setSecret('sync-password', '')).toBe(true);
    expect(store.items.has('sync-password')).toBe(false);
    expect(localStorage.length).toBe(0);
  });

  it('moves a password out of older sync settings into the store', async () => {
    localStorage.setItem('orvanne.sync', JSON.stringify({ enabled: true, server: 'http://127.0.0.1:9', password: 'ancien' }));
    localStorage.setItem('orvanne.ai', JSON.stringify({ provider: 'openai', apiKey: '' }));
    const { store, load } = await loadSecretsModule({ desktop: true });
    const secrets = await load();
    await secrets.loadSecrets();
    expect(store.items.get('sync-password')).toBe('ancien');
    expect(secrets.getSecret('sync-password')).toBe('ancien');
    expect(JSON.parse(localStorage.getItem('orvanne.sync'))).toEqual({ enabled: true, server: 'http://127.0.0.1:9' });
    expect(JSON.parse(localStorage.getItem('orvanne.ai'))).toEqual({ provider: 'openai' });
  });

  it('keeps the old field when the store cannot take the secret, to move it at the next start', async () => {
    localStorage.setItem('orvanne.sync', JSON.stringify({ password: 'ancien' }));
    const { store, bridge, load } = await loadSecretsModule({ desktop: true });
    bridge.commands.set_secret = () => Promise.reject('write refused');
    const secrets = await load();
    await secrets.loadSecrets();
    expect(JSON.parse(localStorage.getItem('orvanne.sync'))).toEqual({ password: 'ancien' });
    expect(store.items.size).toBe(0);
  });

  it('never deletes a secret it could not load, and reports a failed save', async () => {
    localStorage.setItem('orvanne.sync', JSON.stringify({ password: 'plus ancien' }));
    const { store, load } = await loadSecretsModule({ desktop: true });
    store.items.set('sync-password', 'gardé');
    store.locked = true;
    const secrets = await load();
    await expect(secrets.loadSecrets()).resolves.toBeUndefined();
    expect(secrets.getSecret('sync-password')).toBe('');
    expect(JSON.parse(localStorage.getItem('orvanne.sync'))).toEqual({ password: 'plus ancien' });

    store.locked = false;
    expect(await secrets.setSecret('sync-password', '')).toBe(true);
    expect(store.items.get('sync-password')).toBe('gardé');
    expect(store.log).not.toContain('delete sync-password');

    store.locked = true;
    expect(await secrets.setSecret('ai-api-key', 'sk-2')).toBe(false);
    expect(secrets.getSecret('ai-api-key')).toBe('sk-2');
  });

  it('deletes on an empty save once a value was stored in this session', async () => {
    const { store, load } = await loadSecretsModule({ desktop: true });
    store.locked = true;
    const secrets = await load();
    await secrets.loadSecrets();
    store.locked = false;
    expect(await secrets.setSecret('sync-password', 'nouveau')).toBe(true);
    expect(await secrets.setSecret('sync-password', '')).toBe(true);
    expect(store.items.has('sync-password')).toBe(false);
  });

  it.each([
    ['answers with the older value', (answer) => answer.resolve()],
    ['fails', (answer) => answer.reject('User interaction is not allowed.')],
  ])('keeps a value set while the start-up read is pending, when the read %s', async (_name, settle) => {
    const { store, bridge, load } = await loadSecretsModule({ desktop: true });
    store.items.set('sync-password', 'ancien');
    // Each read takes the value of when it was asked and answers when the test says.
    const reads = [];
    bridge.commands.get_secret = ({ name }) => new Promise((resolve, reject) => {
      const value = store.items.get(name) ?? null;
      reads.push({ resolve: () => resolve(value), reject });
    });
    const secrets = await load();
    const loading = secrets.loadSecrets();
    await vi.waitFor(() => expect(reads.length).toBe(secrets.SECRET_NAMES.length), { timeout: 60_000 });
    expect(await secrets.setSecret('sync-password', 'nouveau')).toBe(true);
    for (const read of reads) settle(read);
    await loading;
    expect(secrets.getSecret('sync-password')).toBe('nouveau');
    expect(store.items.get('sync-password')).toBe('nouveau');
    // The value set is the one known: emptying it now deletes it.
    expect(await secrets.setSecret('sync-password', '')).toBe(true);
    expect(store.items.has('sync-password')).toBe(false);
  });

  it('ends with the last value when writes overlap', async () => {
    const { store, bridge, load } = await loadSecretsModule({ desktop: true });
    const slowSet = bridge.commands.set_secret;
    bridge.commands.set_secret = (args) => new Promise((resolve) => setTimeout(() => resolve(slowSet(args)), 20));
    const secrets = await load();
    await secrets.loadSecrets();
    const writes = [secrets.setSecret('ai-api-key', 'premier'), secrets.setSecret('ai-api-key', '')];
    expect(await Promise.all(writes)).toEqual([true, true]);
    expect(store.items.has('ai-api-key')).toBe(false);
  });
});

describe('in a plain web page', () => {
  it('keeps secrets in session storage only, moving an older copy there', async () => {
    localStorage.setItem('orvanne.ai', JSON.stringify({ apiKey: 'sk-old', model: 'm' }));
    sessionStorage.setItem('orvanne.secret.sync-password', 'session');
    const { load } = await loadSecretsModule({ desktop: false });
    const secrets = await load();
    await secrets.loadSecrets();
    expect(secrets.getSecret('sync-password')).toBe('session');
    expect(sessionStorage.getItem('orvanne.secret.ai-api-key')).toBe('sk-old');
    expect(JSON.parse(localStorage.getItem('orvanne.ai'))).toEqual({ model: 'm' });
    expect(await secrets.setSecret('sync-password', '')).toBe(true);
    expect(sessionStorage.getItem('orvanne.secret.sync-password')).toBeNull();
  });

  it('leaves an unreadable settings object alone', async () => {
    localStorage.setItem('orvanne.sync', '{broken');
    const { load } = await loadSecretsModule({ desktop: false });
    const secrets = await load();
    await secrets.loadSecrets();
    expect(localStorage.getItem('orvanne.sync')).toBe('{broken');
  });
});
