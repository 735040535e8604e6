/**
 * A settings object kept as one JSON object in local storage: read over its defaults, saved whole
 * on every change and told to the subscribers of this page.
 */
import { useSyncExternalStore } from 'react';
import { readJson, writeJson } from './local-store.js';

const isPlainObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * The stored object under `key`. `sanitize` gets the stored fields spread over `defaults` (the
 * defaults alone when nothing usable is stored) and returns the object in force; by default every
 * field is taken as it is. Fields that the defaults do not know stay, so that another version of
 * the application finds them again.
 */
export function storedObject(key, defaults, sanitize = (value) => value) {
  const listeners = new Set();
  // Spreading defines own data fields, so a stored "__proto__" stays plain data.
  const overDefaults = (value) => sanitize(isPlainObject(value) ? { ...defaults, ...value } : { ...defaults });

  /** Reads the stored object again; unreadable or unusable storage gives the defaults. */
  const load = () => overDefaults(readJson(key));

  let current = load();

  /** The object in force. */
  const get = () => current;

  /**
   * Overlays the given fields, stores the whole result and tells every subscriber in the order
   * they subscribed. Returns false when the storage refused: the change then lasts for this page.
   */
  const set = (partial) => {
    current = overDefaults({ ...current, ...partial });
    const stored = writeJson(key, current);
    for (const listener of [...listeners]) listener(current);
    return stored;
  };

  /** Calls the listener with the object after every change; returns the unsubscribe function. */
  const subscribe = (listener) => {
    listeners.add(listener);
    return () => listeners.delete(listener);
  };

  /** The object in force, re-rendering the component after every change. */
  const useValue = () => useSyncExternalStore(subscribe, get, get);

  return { key, load, get, set, subscribe, useValue };
}
