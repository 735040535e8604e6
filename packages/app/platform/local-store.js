/**
 * Reads and writes of the page's local storage that never throw: a storage that is missing,
 * blocked or full reads as empty, and a write says whether it was kept.
 */

function pageStorage() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    return null;
  }
}

/** The text stored under `key`, or null when there is none or the storage cannot be read. */
export function readText(key, storage = pageStorage()) {
  try {
    return storage?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores the text under `key`, or removes the key for null; false when the storage refused. */
export function writeText(key, text, storage = pageStorage()) {
  if (!storage) return false;
  try {
    if (text === null) storage.removeItem(key);
    else storage.setItem(key, text);
    return true;
  } catch {
    return false;
  }
}

/** The parsed JSON value stored under `key`; undefined when there is none or it cannot be read. */
export function readJson(key, storage = pageStorage()) {
  const text = readText(key, storage);
  if (text === null) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** Stores the value as JSON under `key`; false when the storage refused. */
export function writeJson(key, value, storage = pageStorage()) {
  return writeText(key, JSON.stringify(value), storage);
}
