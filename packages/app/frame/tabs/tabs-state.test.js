import { describe, expect, it } from 'vitest';
import {
  LAST_NOTE_KEY,
  LEGACY_TABS_KEY,
  TABS_KEY,
  activeNoteId,
  addTab,
  closeTab,
  dropMissingNotes,
  loadTabsState,
  openInActive,
  saveLastNote,
  saveTabsState,
} from './tabs-state.js';

function memoryStorage(entries = {}) {
  const map = new Map(Object.entries(entries));
  return {
    getItem: (k) => (map.has(k) ? map.get(k) : null),
    setItem: (k, v) => map.set(k, String(v)),
    removeItem: (k) => map.delete(k),
    map,
  };
}

describe('starting the tabs', () => {
  it.each([
    ['nothing stored', {}, { tabs: [null], active: 0 }],
    ['only a last note', { [LAST_NOTE_KEY]: 'n1' }, { tabs: ['n1'], active: 0 }],
    ['stored tabs win over the last note', { [TABS_KEY]: '{"tabs":["a","b"],"active":1}', [LAST_NOTE_KEY]: 'n1' }, { tabs: ['a', 'b'], active: 1 }],
    ['an empty tab list falls back to the last note', { [TABS_KEY]: '{"tabs":[],"active":0}', [LAST_NOTE_KEY]: 'n1' }, { tabs: ['n1'], active: 0 }],
    ['unparsable tabs count as none', { [TABS_KEY]: '{oops', [LAST_NOTE_KEY]: 'n1' }, { tabs: ['n1'], active: 0 }],
    ['JSON null counts as none', { [TABS_KEY]: 'null' }, { tabs: [null], active: 0 }],
    ['a non-integer active index counts as 0', { [TABS_KEY]: '{"tabs":["a","b"],"active":1.5}' }, { tabs: ['a', 'b'], active: 0 }],
    ['an active index out of range is clamped', { [TABS_KEY]: '{"tabs":["a","b","c"],"active":9}' }, { tabs: ['a', 'b', 'c'], active: 2 }],
    ['a negative active index is clamped', { [TABS_KEY]: '{"tabs":["a","b"],"active":-3}' }, { tabs: ['a', 'b'], active: 0 }],
    ['empty entries stay empty tabs', { [TABS_KEY]: '{"tabs":[null,"a",7],"active":1}' }, { tabs: [null, 'a', null], active: 1 }],
  ])('%s', (_, entries, expected) => {
    expect(loadTabsState(memoryStorage(entries))).toEqual(expected);
  });

  it('removes the legacy key', () => {
    const storage = memoryStorage({ [LEGACY_TABS_KEY]: '["x"]' });
    loadTabsState(storage);
    expect(storage.map.has(LEGACY_TABS_KEY)).toBe(false);
  });

  it('works when storage refuses every access', () => {
    const refusing = { getItem() { throw new Error('no'); }, setItem() { throw new Error('no'); }, removeItem() { throw new Error('no'); } };
    expect(loadTabsState(refusing)).toEqual({ tabs: [null], active: 0 });
    expect(() => saveTabsState({ tabs: ['a'], active: 0 }, refusing)).not.toThrow();
  });
});

describe('closing a tab', () => {
  const abc = { tabs: ['A', 'B', 'C'], active: 2 };
  it.each([
    ['A while C is active keeps C active', abc, 0, { tabs: ['B', 'C'], active: 1 }],
    ['the active C makes B active', abc, 2, { tabs: ['A', 'B'], active: 1 }],
    ['B while A is active keeps A', { tabs: ['A', 'B', 'C'], active: 0 }, 1, { tabs: ['A', 'C'], active: 0 }],
    ['the active middle tab makes the next one active', { tabs: ['A', 'B', 'C'], active: 1 }, 1, { tabs: ['A', 'C'], active: 1 }],
    ['the only tab leaves one empty tab', { tabs: ['A'], active: 0 }, 0, { tabs: [null], active: 0 }],
    ['an index out of range changes nothing', abc, 5, abc],
  ])('%s', (_, state, index, expected) => {
    expect(closeTab(state, index)).toEqual(expected);
  });
});

describe('changing tabs', () => {
  it('opens a note in the active tab even when another tab already shows it', () => {
    const state = openInActive({ tabs: ['A', 'B'], active: 1 }, 'A');
    expect(state.tabs).toEqual(['A', 'A']);
    expect(activeNoteId(state)).toBe('A');
  });

  it('adds an empty tab and makes it active', () => {
    expect(addTab({ tabs: ['A', 'B'], active: 0 })).toEqual({ tabs: ['A', 'B', null], active: 2 });
  });

  it('empties the tabs of missing notes and keeps the same state when none is missing', () => {
    const state = { tabs: ['A', null, 'gone', 'A'], active: 2 };
    expect(dropMissingNotes(state, (id) => id === 'A')).toEqual({ tabs: ['A', null, null, 'A'], active: 2 });
    expect(dropMissingNotes(state, () => true)).toBe(state);
  });
});

describe('storing', () => {
  it('writes the active index clamped', () => {
    const storage = memoryStorage();
    saveTabsState({ tabs: ['A', null], active: 7 }, storage);
    expect(JSON.parse(storage.map.get(TABS_KEY))).toEqual({ tabs: ['A', null], active: 1 });
  });

  it('keeps the last note when the active tab becomes empty', () => {
    const storage = memoryStorage();
    saveLastNote('A', storage);
    saveLastNote(null, storage);
    expect(storage.map.get(LAST_NOTE_KEY)).toBe('A');
  });
});
