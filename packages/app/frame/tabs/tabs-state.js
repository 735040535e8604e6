/** The note tabs: their stored form and the pure rules that change them. */
import { readJson, readText, writeJson, writeText } from '../../platform/local-store.js';

export const TABS_KEY = 'orvanne.tabs2';
export const LEGACY_TABS_KEY = 'orvanne.tabs';
export const LAST_NOTE_KEY = 'orvanne.lastNote';

/** The active index in use: the stored one bounded to the tab list. */
export function clampActive({ tabs, active }) {
  return Math.min(Math.max(active, 0), tabs.length - 1);
}

/** The note id of the active tab, or null. */
export function activeNoteId(state) {
  return state.tabs[clampActive(state)] ?? null;
}

/** The tabs at frame creation: the stored list, else one tab on the last note. Drops the legacy key. */
export function loadTabsState(storage = localStorage) {
  writeText(LEGACY_TABS_KEY, null, storage);
  const stored = readJson(TABS_KEY, storage) ?? {};
  const tabs =
    Array.isArray(stored.tabs) && stored.tabs.length > 0
      ? stored.tabs.map((id) => (typeof id === 'string' ? id : null))
      : [readText(LAST_NOTE_KEY, storage)];
  const active = Number.isInteger(stored.active) ? stored.active : 0;
  return { tabs, active: clampActive({ tabs, active }) };
}

/** Stores the tabs with the active index bounded; a refused storage keeps them for this page. */
export function saveTabsState(state, storage = localStorage) {
  writeJson(TABS_KEY, { tabs: state.tabs, active: clampActive(state) }, storage);
}

/** Remembers the current note; an empty tab leaves the last one in place. */
export function saveLastNote(noteId, storage = localStorage) {
  if (noteId != null) writeText(LAST_NOTE_KEY, noteId, storage);
}

/** The active tab now shows the note. */
export function openInActive(state, noteId) {
  const tabs = state.tabs.slice();
  tabs[clampActive(state)] = noteId;
  return { ...state, tabs };
}

/** Appends an empty tab and makes it active. */
export function addTab(state) {
  return { tabs: [...state.tabs, null], active: state.tabs.length };
}

/** Closes tab i; the last tab left becomes empty instead. */
export function closeTab(state, i) {
  if (state.tabs.length === 1) return { ...state, tabs: [null] };
  if (i < 0 || i >= state.tabs.length) return state;
  const tabs = state.tabs.filter((_, k) => k !== i);
  const active = clampActive(state);
  return { tabs, active: active > i ? active - 1 : Math.min(active, tabs.length - 1) };
}

/** Empties every tab whose note no longer exists. */
export function dropMissingNotes(state, noteExists) {
  const tabs = state.tabs.map((id) => (id != null && !noteExists(id) ? null : id));
  return tabs.every((id, k) => id === state.tabs[k]) ? state : { ...state, tabs };
}
