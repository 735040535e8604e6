import { describe, expect, it } from 'vitest';
import { readJson, readText, writeJson, writeText } from './local-store.js';

/** A storage kept in a map; `refuse` makes every call of that kind throw, as a blocked or full one does. */
function fakeStorage(entries = {}, refuse = {}) {
  const map = new Map(Object.entries(entries));
  const guard = (kind) => {
    if (refuse[kind]) throw new Error(`${kind} refused`);
  };
  return {
    map,
    getItem: (key) => (guard('read'), map.has(key) ? map.get(key) : null),
    setItem: (key, value) => (guard('write'), map.set(key, String(value))),
    removeItem: (key) => (guard('write'), map.delete(key)),
  };
}

describe('reading', () => {
  it.each([
    ['a stored text', fakeStorage({ k: '{"a":1}' }), '{"a":1}', { a: 1 }],
    ['nothing stored', fakeStorage(), null, undefined],
    ['text that is not JSON', fakeStorage({ k: '{"a":' }), '{"a":', undefined],
    ['a storage that refuses', fakeStorage({ k: '1' }, { read: true }), null, undefined],
    ['no storage at all', null, null, undefined],
  ])('%s never throws', (_, storage, text, json) => {
    expect(readText('k', storage)).toBe(text);
    expect(readJson('k', storage)).toEqual(json);
  });
});

describe('writing', () => {
  it('stores texts and JSON, removes for null, and says true', () => {
    const storage = fakeStorage({ old: 'x' });
    expect(writeText('t', 'abc', storage)).toBe(true);
    expect(writeJson('j', { a: [1] }, storage)).toBe(true);
    expect(writeText('old', null, storage)).toBe(true);
    expect(Object.fromEntries(storage.map)).toEqual({ t: 'abc', j: '{"a":[1]}' });
  });

  it.each([
    ['a storage that refuses', fakeStorage({ k: 'kept' }, { write: true })],
    ['no storage at all', null],
  ])('says false for %s, without throwing', (_, storage) => {
    expect(writeText('k', 'new', storage)).toBe(false);
    expect(writeText('k', null, storage)).toBe(false);
    expect(writeJson('k', {}, storage)).toBe(false);
    if (storage) expect(storage.map.get('k')).toBe('kept');
  });
});
