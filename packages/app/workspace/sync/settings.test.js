// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { setSecret, SYNC_PASSWORD_SECRET } from '../account/secrets.js';
import { loadSyncSettings, storeSyncSettings, SYNC_SETTINGS_KEY } from './settings.js';

beforeEach(async () => {
  localStorage.clear();
  sessionStorage.clear();
  await setSecret(SYNC_PASSWORD_SECRET, '');
});

describe('sync settings', () => {
  it.each([
    ['nothing stored', null, { enabled: false, url: '', username: '' }],
    ['text that is not JSON', '{enabled', { enabled: false, url: '', username: '' }],
    ['an array', '[1]', { enabled: false, url: '', username: '' }],
    ['fields of the wrong type', '{"enabled":"yes","url":{"host":"x"},"username":7}', { enabled: false, url: '', username: '' }],
    ['a partial object', '{"enabled":true,"url":"box.local"}', { enabled: true, url: 'box.local', username: '' }],
  ])('%s: the address is never an example host', (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(SYNC_SETTINGS_KEY, stored);
    expect(loadSyncSettings()).toEqual({ ...expected, password: '' });
  });

  it('keeps the password out of local storage, as the secret, and an empty one deletes it', async () => {
    expect(await storeSyncSettings({ enabled: true, url: 'box.local', username: 'ana', password: 'pw' })).toBe(true);
    expect(JSON.parse(localStorage.getItem(SYNC_SETTINGS_KEY))).toEqual({ enabled: true, url: 'box.local', username: 'ana' });
    expect(sessionStorage.getItem('orvanne.secret.sync-password')).toBe('pw');
    expect(loadSyncSettings().password).toBe('pw');
    await storeSyncSettings({ enabled: true, url: 'box.local', username: 'ana', password: '' });
    expect(sessionStorage.getItem('orvanne.secret.sync-password')).toBeNull();
  });
});
