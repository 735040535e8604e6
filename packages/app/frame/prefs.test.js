// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../ui/test-mount.js';

const root = document.documentElement;
const SANS = "'Neue Haas Grotesk Text Pro', 'neue-haas-grotesk-text', 'Helvetica Neue', Helvetica, Arial, sans-serif";
const MONO = "'JetBrains Mono', 'SF Mono', 'Cascadia Code', Menlo, Consolas, monospace";
const DEFAULTS = {
  theme: 'system',
  fontSize: 16,
  fontFamily: 'sans',
  editorWidth: 72,
  density: 'comfortable',
  showMdExtension: true,
};

// A controllable "(prefers-color-scheme: dark)" query.
function fakeDarkQuery(matches) {
  const listeners = new Set();
  const query = {
    matches,
    media: '(prefers-color-scheme: dark)',
    addEventListener: (type, fn) => type === 'change' && listeners.add(fn),
    removeEventListener: (type, fn) => listeners.delete(fn),
    flip(next) {
      query.matches = next;
      listeners.forEach((fn) => fn({ matches: next }));
    },
  };
  return query;
}

let darkQuery;

// The module reads the storage and applies itself when evaluated, so each case loads it afresh.
async function loadModule({ stored, dark = false } = {}) {
  if (stored !== undefined) localStorage.setItem('orvanne.prefs', stored);
  darkQuery = fakeDarkQuery(dark);
  window.matchMedia = vi.fn(() => darkQuery);
  vi.resetModules();
  return import('./prefs.js');
}

function rootState() {
  return {
    theme: root.getAttribute('data-theme'),
    density: root.getAttribute('data-density'),
    size: root.style.getPropertyValue('--editor-font-size'),
    width: root.style.getPropertyValue('--editor-width'),
    family: root.style.getPropertyValue('--editor-font-family'),
  };
}

beforeEach(() => {
  localStorage.clear();
  root.removeAttribute('data-theme');
  root.removeAttribute('data-density');
  root.removeAttribute('style');
});

afterEach(() => vi.restoreAllMocks());

describe('loadPrefs', () => {
  it.each([
    ['nothing stored', undefined, DEFAULTS],
    ['a full valid object', JSON.stringify({ ...DEFAULTS, theme: 'dark', fontSize: 20, fontFamily: 'mono', editorWidth: 100, density: 'compact', showMdExtension: false }),
      { theme: 'dark', fontSize: 20, fontFamily: 'mono', editorWidth: 100, density: 'compact', showMdExtension: false }],
    ['a partial object', JSON.stringify({ theme: 'light', editorWidth: 50 }), { ...DEFAULTS, theme: 'light', editorWidth: 50 }],
    ['broken JSON', '{"theme": "dark"', DEFAULTS],
    ['JSON null', 'null', DEFAULTS],
    ['a JSON array', '["dark"]', DEFAULTS],
    ['a JSON string', '"dark"', DEFAULTS],
    ['a JSON number', '42', DEFAULTS],
  ])('%s', async (_, stored, expected) => {
    const { loadPrefs } = await loadModule({ stored });
    expect(loadPrefs()).toEqual(expected);
  });

  it('replaces each unknown value by its default and keeps the valid ones', async () => {
    const stored = JSON.stringify({
      theme: 'purple',
      fontSize: '18',
      fontFamily: 'constructor',
      editorWidth: 1e9,
      density: 'spacious',
      showMdExtension: 'yes',
      extra: 'kept',
    });
    const { loadPrefs } = await loadModule({ stored });
    expect(loadPrefs()).toEqual({ ...DEFAULTS, extra: 'kept' });

    localStorage.setItem('orvanne.prefs', JSON.stringify({ theme: 'dark', fontSize: 12, fontFamily: 'serif', editorWidth: 121 }));
    expect(loadPrefs()).toEqual({ ...DEFAULTS, theme: 'dark', fontFamily: 'serif' });
  });

  it('falls back to the defaults when the storage cannot be read', async () => {
    const { loadPrefs } = await loadModule();
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    expect(loadPrefs()).toEqual(DEFAULTS);
  });
});

describe('fields this version does not know', () => {
  // Stored by another version of the application: kept as they are and written back.
  it.each([
    ['a text', { accent: 'violet' }],
    ['a number and a flag', { sidebarCompact: true, zoom: 1.25 }],
    ['a nested object', { layout: { panes: [1, 2], mode: 'x' } }],
    ['null', { future: null }],
    ['a name of an object prototype field', { constructor: 'x', toString: 'y' }],
  ])('keeps %s through loading and every later change', async (_, unknown) => {
    const stored = JSON.stringify({ theme: 'dark', fontSize: 'big', ...unknown });
    const { loadPrefs, getPrefs, setPrefs } = await loadModule({ stored });
    expect(loadPrefs()).toEqual({ ...DEFAULTS, theme: 'dark', ...unknown });
    expect(getPrefs()).toEqual({ ...DEFAULTS, theme: 'dark', ...unknown });

    setPrefs({ density: 'compact' });
    expect(JSON.parse(localStorage.getItem('orvanne.prefs'))).toEqual({ ...DEFAULTS, theme: 'dark', density: 'compact', ...unknown });
  });

  it('keeps a stored "__proto__" field as plain data without touching any prototype', async () => {
    const stored = '{"__proto__": {"theme": "dark", "polluted": true}, "density": "compact"}';
    const { getPrefs, setPrefs } = await loadModule({ stored });
    const prefs = getPrefs();
    expect(Object.getPrototypeOf(prefs)).toBe(Object.prototype);
    expect(prefs.theme).toBe('system');
    expect(prefs.polluted).toBeUndefined();
    expect({}.polluted).toBeUndefined();

    setPrefs({ fontSize: 20 });
    const written = localStorage.getItem('orvanne.prefs');
    expect(written).toContain('"__proto__":{"theme":"dark","polluted":true}');
    expect(JSON.parse(written)).toMatchObject({ density: 'compact', fontSize: 20, theme: 'system' });
  });
});

describe('start-up', () => {
  it('applies the stored preferences to the root element when the module loads', async () => {
    await loadModule({ stored: JSON.stringify({ theme: 'dark', fontSize: 18, fontFamily: 'mono', editorWidth: 90, density: 'compact' }) });
    expect(rootState()).toEqual({ theme: 'dark', density: 'compact', size: '18px', width: '90ch', family: MONO });
  });

  it('never lets an unknown stored value reach the root element', async () => {
    const hostile = JSON.stringify({
      theme: 'dark" onload="x',
      fontSize: '12px; color: red',
      fontFamily: "x'; } body { display: none",
      editorWidth: -5,
      density: 'compact]',
    });
    await loadModule({ stored: hostile, dark: false });
    expect(rootState()).toEqual({ theme: 'light', density: 'comfortable', size: '16px', width: '72ch', family: SANS });
  });

  it.each([
    [false, 'light'],
    [true, 'dark'],
  ])('resolves the "system" theme from the colour scheme (dark: %s)', async (dark, theme) => {
    await loadModule({ dark });
    expect(root.getAttribute('data-theme')).toBe(theme);
  });
});

describe('following the system colour scheme', () => {
  it('re-applies a "system" theme on a change without telling subscribers', async () => {
    const { subscribePrefs } = await loadModule({ dark: false });
    const listener = vi.fn();
    subscribePrefs(listener);
    darkQuery.flip(true);
    expect(root.getAttribute('data-theme')).toBe('dark');
    darkQuery.flip(false);
    expect(root.getAttribute('data-theme')).toBe('light');
    expect(listener).not.toHaveBeenCalled();
  });

  it('leaves a chosen theme alone', async () => {
    await loadModule({ stored: JSON.stringify({ theme: 'light' }), dark: false });
    darkQuery.flip(true);
    expect(root.getAttribute('data-theme')).toBe('light');
  });
});

describe('setPrefs', () => {
  it('stores the whole preferences, applies them and tells every subscriber', async () => {
    const { setPrefs, subscribePrefs, getPrefs } = await loadModule();
    const seen = [];
    const unsubscribe = subscribePrefs((prefs) => seen.push(prefs));
    setPrefs({ theme: 'dark', fontSize: 20 });
    const expected = { ...DEFAULTS, theme: 'dark', fontSize: 20 };
    expect(JSON.parse(localStorage.getItem('orvanne.prefs'))).toEqual(expected);
    expect(getPrefs()).toEqual(expected);
    expect(seen).toEqual([expected]);
    expect(rootState()).toMatchObject({ theme: 'dark', size: '20px' });

    unsubscribe();
    setPrefs({ density: 'compact' });
    expect(seen).toHaveLength(1);
    expect(root.getAttribute('data-density')).toBe('compact');
  });

  it('drops unknown values instead of writing them', async () => {
    const { setPrefs, getPrefs } = await loadModule({ stored: JSON.stringify({ fontSize: 20 }) });
    setPrefs({ fontSize: 'huge', fontFamily: 'toString', theme: 'dark' });
    expect(getPrefs()).toEqual({ ...DEFAULTS, theme: 'dark' });
    expect(rootState()).toMatchObject({ size: '16px', family: SANS });
  });

  it('still applies a change when the storage is full', async () => {
    const { setPrefs } = await loadModule();
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    expect(() => setPrefs({ theme: 'dark' })).not.toThrow();
    expect(root.getAttribute('data-theme')).toBe('dark');
  });
});

describe('effectiveTheme', () => {
  it.each([
    ['light', true, 'light'],
    ['dark', false, 'dark'],
    ['system', true, 'dark'],
    ['system', false, 'light'],
  ])('theme %s with a dark system %s is %s', async (theme, dark, expected) => {
    const { effectiveTheme } = await loadModule({ dark });
    expect(effectiveTheme({ ...DEFAULTS, theme })).toBe(expected);
  });
});

describe('usePrefs', () => {
  it('re-renders its component after every change and stops after unmount', async () => {
    const { usePrefs, setPrefs } = await loadModule();
    let renders = 0;
    function Probe() {
      renders += 1;
      return h('span', null, usePrefs().theme);
    }
    const probe = mountForTest(h(Probe));
    expect(probe.container.textContent).toBe('system');
    act(() => setPrefs({ theme: 'dark' }));
    expect(probe.container.textContent).toBe('dark');
    probe.unmount();
    const before = renders;
    setPrefs({ theme: 'light' });
    expect(renders).toBe(before);
  });
});
