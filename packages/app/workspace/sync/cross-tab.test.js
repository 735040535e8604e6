import { afterEach, expect, it, vi } from 'vitest';
import WebSocket from 'ws';
import { BRIDGE_GLOBAL } from '../../platform/desktop-shell.js';

vi.stubGlobal('WebSocket', WebSocket);
vi.stubGlobal('localStorage', { getItem: () => null, setItem() {}, removeItem() {} });

afterEach(() => {
  vi.unstubAllGlobals();
  vi.stubGlobal('WebSocket', WebSocket);
  vi.stubGlobal('localStorage', { getItem: () => null, setItem() {}, removeItem() {} });
  vi.resetModules();
});

it.each([
  ["shares the document with the origin's other tabs in a web page", {}, true],
  ['keeps to its server in the desktop program, whose one window has no other tab', { [BRIDGE_GLOBAL]: {} }, false],
])('the sync connection %s', async (_, window, shared) => {
  vi.stubGlobal('window', window);
  const { connectProvider, stopSync } = await import('./connection.js');
  // Nothing listens there: only the cross-tab channel matters.
  const provider = connectProvider('ws://127.0.0.1:9');
  expect(provider.bcconnected).toBe(shared);
  stopSync();
});
