// @vitest-environment jsdom
import 'fake-indexeddb/auto';
import { afterEach, expect, it, vi } from 'vitest';
import { installDesktopBridge, removeDesktopBridge } from '../workspace/mirror/desktop-bridge.fixture.js';

afterEach(() => {
  removeDesktopBridge();
  localStorage.clear();
  document.documentElement.removeAttribute('style');
});

it('loading the modules starts nothing; the start-up starts the work in the page order', async () => {
  vi.resetModules();
  localStorage.setItem('orvanne.sync', JSON.stringify({ enabled: false, password: 'ancien' }));
  localStorage.setItem('orvanne.sidebarWidth', '333');
  const bridge = installDesktopBridge();
  bridge.commands.get_os_username = () => 'camille';
  bridge.commands.get_secret = () => null;
  bridge.commands.set_secret = () => null;

  const { startPage } = await import('./startup.js');
  const persistence = await import('../workspace/persistence/persistence.js');
  const { secretsLoaded } = await import('../workspace/sync/server-sync.js');
  await new Promise((resolve) => setTimeout(resolve, 0));
  expect(bridge.calls).toEqual([]);
  expect(persistence.workspacePersistence).toBeNull();
  expect(document.documentElement.style.getPropertyValue('--sidebar-width')).toBe('');

  startPage();
  // Applied before the first render, which follows at once.
  expect(document.documentElement.style.getPropertyValue('--sidebar-width')).toBe('333px');
  expect(persistence.workspacePersistence).not.toBeNull();
  await secretsLoaded;
  const commands = bridge.calls.map((call) => call.cmd);
  expect(commands.filter((cmd) => cmd === 'get_os_username')).toHaveLength(1);
  expect(commands.indexOf('get_os_username')).toBeLessThan(commands.indexOf('get_secret'));
  expect(bridge.calls).toContainEqual({ cmd: 'set_secret', args: { name: 'sync-password', value: 'ancien' } });
  expect(JSON.parse(localStorage.getItem('orvanne.sync'))).toEqual({ enabled: false });
  await persistence.whenSynced;
});
