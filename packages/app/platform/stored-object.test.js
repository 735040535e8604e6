// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { storedObject } from './stored-object.js';

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

const KEY = 'orvanne.test';
const DEFAULTS = Object.freeze({ mode: 'a', size: 1 });

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('reading', () => {
  it.each([
    ['nothing stored', null, DEFAULTS],
    ['some fields', '{"size":3}', { mode: 'a', size: 3 }],
    ['fields the defaults do not know', '{"mode":"b","later":{"x":[1]}}', { mode: 'b', size: 1, later: { x: [1] } }],
    ['broken JSON', '{"mode":', DEFAULTS],
    ['null', 'null', DEFAULTS],
    ['an array', '["b"]', DEFAULTS],
    ['a text', '"b"', DEFAULTS],
  ])('%s: the stored fields over the defaults', (_, stored, expected) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    expect(storedObject(KEY, DEFAULTS).get()).toEqual(expected);
  });

  it('gives the defaults when the storage cannot be read', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('blocked');
    });
    expect(storedObject(KEY, DEFAULTS).get()).toEqual(DEFAULTS);
  });

  it('hands the merged object to the sanitiser, on reading and on every change', () => {
    localStorage.setItem(KEY, '{"mode":"z","size":2}');
    const sanitize = (value) => ({ ...value, mode: ['a', 'b'].includes(value.mode) ? value.mode : 'a' });
    const settings = storedObject(KEY, DEFAULTS, sanitize);
    expect(settings.get()).toEqual({ mode: 'a', size: 2 });
    settings.set({ mode: 'q', size: 5 });
    expect(JSON.parse(localStorage.getItem(KEY))).toEqual({ mode: 'a', size: 5 });
  });
});

describe('changing', () => {
  it('stores the whole object, unknown fields included, and tells the subscribers in order', () => {
    localStorage.setItem(KEY, '{"later":true}');
    const settings = storedObject(KEY, DEFAULTS);
    const told = [];
    settings.subscribe((value) => told.push(['first', value.size]));
    const stop = settings.subscribe((value) => told.push(['second', value.size]));
    expect(settings.set({ size: 2 })).toBe(true);
    stop();
    settings.set({ size: 3 });
    expect(JSON.parse(localStorage.getItem(KEY))).toEqual({ mode: 'a', size: 3, later: true });
    expect(told).toEqual([['first', 2], ['second', 2], ['first', 3]]);
  });

  it('keeps a change that the storage refuses for this page and says so', () => {
    const settings = storedObject(KEY, DEFAULTS);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    const told = vi.fn();
    settings.subscribe(told);
    expect(settings.set({ mode: 'b' })).toBe(false);
    expect(settings.get()).toEqual({ mode: 'b', size: 1 });
    expect(told).toHaveBeenCalledOnce();
  });

  it('re-renders a component that uses it after each change, until it unmounts', () => {
    const settings = storedObject(KEY, DEFAULTS);
    let renders = 0;
    const Probe = () => {
      renders += 1;
      return h('span', null, settings.useValue().mode);
    };
    const container = document.createElement('div');
    const root = createRoot(container);
    act(() => root.render(h(Probe)));
    act(() => settings.set({ mode: 'b' }));
    expect(container.textContent).toBe('b');
    act(() => root.unmount());
    const before = renders;
    settings.set({ mode: 'c' });
    expect(renders).toBe(before);
  });
});
