// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installDesktopBridge, removeDesktopBridge } from '../mirror/desktop-bridge.fixture.js';

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

/**
 * A fresh copy of the module, in a plain web page or inside the desktop program answering `osName`,
 * with the system name asked for as the page's start-up does.
 */
async function loadIdentity({ osName } = {}) {
  vi.resetModules();
  removeDesktopBridge();
  let bridge = null;
  if (osName !== undefined) {
    bridge = installDesktopBridge();
    bridge.commands.get_os_username = typeof osName === 'function' ? osName : () => osName;
  }
  const identity = await import('./identity.js');
  identity.fetchOsUserName();
  return { identity, bridge };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => localStorage.clear());
afterEach(() => {
  removeDesktopBridge();
  vi.restoreAllMocks();
});

describe('in a plain web page', () => {
  it('makes a fallback name once and keeps it on later starts', async () => {
    vi.spyOn(Math, 'random').mockReturnValue(0.4271);
    let { identity } = await loadIdentity();
    expect(identity.getDisplayName()).toBe('Utilisateur 427');
    vi.spyOn(Math, 'random').mockReturnValue(0.999);
    ({ identity } = await loadIdentity());
    expect(identity.getDisplayName()).toBe('Utilisateur 427');
    expect(identity.getOsUserName()).toBe('');
  });

  it('takes a typed name first, and a blank one removes it without replacing the fallback', async () => {
    localStorage.setItem('orvanne.user.fallback', 'Utilisateur 7');
    const { identity } = await loadIdentity();
    const told = [];
    identity.subscribeDisplayName((name) => told.push(`a:${name}`));
    const stop = identity.subscribeDisplayName((name) => told.push(`b:${name}`));
    identity.setUserName('  Camille  ');
    expect(localStorage.getItem('orvanne.user')).toBe('Camille');
    expect(identity.getExplicitUserName()).toBe('Camille');
    stop();
    identity.setUserName('   ');
    expect(localStorage.getItem('orvanne.user')).toBeNull();
    expect(told).toEqual(['a:Camille', 'b:Camille', 'a:Utilisateur 7']);
    expect(localStorage.getItem('orvanne.user.fallback')).toBe('Utilisateur 7');
  });
});

describe('inside the desktop program', () => {
  it('tells listeners when the system name arrives and uses the cached one from the next start', async () => {
    localStorage.setItem('orvanne.user.fallback', 'Utilisateur 12');
    let answer;
    const { identity } = await loadIdentity({ osName: () => new Promise((resolve) => (answer = resolve)) });
    const told = [];
    identity.subscribeDisplayName((name) => told.push(name));
    expect(identity.getDisplayName()).toBe('Utilisateur 12');
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'), { timeout: 60_000 });
    answer('  camille.d \n');
    await settle();
    expect(told).toEqual(['camille.d']);
    expect(localStorage.getItem('orvanne.user.os')).toBe('camille.d');

    const next = await loadIdentity({ osName: () => new Promise(() => {}) });
    expect(next.identity.getDisplayName()).toBe('camille.d');
    expect(localStorage.getItem('orvanne.user.fallback')).toBe('Utilisateur 12');
  });

  it.each([
    ['an error', () => Promise.reject('Command get_os_username not found')],
    ['an empty answer', () => '   '],
    ['no text', () => 42],
  ])('keeps the cached name on %s', async (_what, osName) => {
    localStorage.setItem('orvanne.user.os', 'ancien');
    const { identity, bridge } = await loadIdentity({ osName });
    const told = vi.fn();
    identity.subscribeDisplayName(told);
    await vi.waitFor(() => expect(bridge.calls).toHaveLength(1), { timeout: 60_000 });
    await settle();
    expect(identity.getDisplayName()).toBe('ancien');
    expect(told).not.toHaveBeenCalled();
  });
});

describe('useDisplayName', () => {
  it('re-renders with the new name', async () => {
    localStorage.setItem('orvanne.user.fallback', 'Utilisateur 3');
    const { identity } = await loadIdentity();
    const container = document.createElement('div');
    const root = createRoot(container);
    const Greeting = () => createElement('span', null, identity.useDisplayName());
    act(() => root.render(createElement(Greeting)));
    expect(container.textContent).toBe('Utilisateur 3');
    act(() => identity.setUserName('Alix'));
    expect(container.textContent).toBe('Alix');
    act(() => root.unmount());
  });
});
