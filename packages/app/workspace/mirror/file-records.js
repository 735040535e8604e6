/** What the mirror last wrote or read, kept in local storage so that a change on disk can be told from one in the app. */
import { readJson, writeJson, writeText } from '../../platform/local-store.js';

export const MIRROR_FILES_KEY = 'orvanne.mirror.synced';
export const MIRROR_DIRS_KEY = 'orvanne.mirror.syncedDirs';
export const MIRROR_INCOMING_KEY = 'orvanne.mirror.incoming';

/** A map that counts its changes, so that what was worked out from it can tell whether it still holds. */
class CountedMap extends Map {
  changes = 0;

  set(key, value) {
    this.changes += 1;
    return super.set(key, value);
  }

  delete(key) {
    this.changes += 1;
    return super.delete(key);
  }

  clear() {
    this.changes += 1;
    super.clear();
  }
}

/**
 * File key -> { h: content hash, m: modification time in ms (0 unknown), s: size (-1 unknown),
 * n: id of the note whose text the file holds (absent in records of older versions) }.
 * Records are replaced, never changed in place: `changes` counts every change.
 */
export const mirrorFileRecords = new CountedMap();
/** Directory key -> path, for the directories known to match folders. */
export const mirrorDirRecords = new Map();

function readObject(key) {
  const value = readJson(key);
  return value && typeof value === 'object' && !Array.isArray(value) ? value : {};
}

/** Replaces both records with the stored ones. */
export function loadMirrorRecords() {
  mirrorFileRecords.clear();
  mirrorDirRecords.clear();
  for (const [key, value] of Object.entries(readObject(MIRROR_FILES_KEY))) {
    if (typeof value === 'string') mirrorFileRecords.set(key, { h: value, m: 0, s: -1 });
    else if (value && typeof value === 'object') mirrorFileRecords.set(key, value);
  }
  for (const [key, value] of Object.entries(readObject(MIRROR_DIRS_KEY))) mirrorDirRecords.set(key, value);
}

/** Stores both records; a failure is ignored. */
export function saveMirrorRecords() {
  // Kept in memory when refused; the next pass saves again.
  if (writeJson(MIRROR_FILES_KEY, Object.fromEntries(mirrorFileRecords))) {
    writeJson(MIRROR_DIRS_KEY, Object.fromEntries(mirrorDirRecords));
  }
}

/**
 * The ids of the notes whose file's text is still coming in by parts, kept at once: after a crash
 * such a note holds a cut-off copy of its file, which the next pass replaces and never writes.
 */
export function incomingNotes() {
  const value = readJson(MIRROR_INCOMING_KEY);
  return new Set(Array.isArray(value) ? value.filter((id) => typeof id === 'string') : []);
}

/** Adds or removes notes whose text is coming in. */
export function markIncoming(ids, incoming = true) {
  const kept = incomingNotes();
  for (const id of ids) {
    if (incoming) kept.add(id);
    else kept.delete(id);
  }
  if (kept.size > 0) writeJson(MIRROR_INCOMING_KEY, [...kept]);
  else writeText(MIRROR_INCOMING_KEY, null);
}

/** Drops the directory records at or below `dirKey` and the file records below it. */
export function dropRecordsBelow(dirKey) {
  const below = `${dirKey}/`;
  for (const key of [...mirrorDirRecords.keys()]) if (key === dirKey || key.startsWith(below)) mirrorDirRecords.delete(key);
  for (const key of [...mirrorFileRecords.keys()]) if (key.startsWith(below)) mirrorFileRecords.delete(key);
}

loadMirrorRecords();
