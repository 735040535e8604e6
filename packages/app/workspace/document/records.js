/**
 * Plain copies of the document's records. Records may come from other devices with missing or
 * wrongly typed fields: readers keep what they can and give every field its expected type.
 */
import * as Y from 'yjs';

// Dates reach ±8.64e15 ms around the epoch; any other number cannot be shown as a date.
const MAX_TIME_MS = 8.64e15;

/** The time a field read as "missing": a record's time that is no date. */
export const MISSING_TIME = 0;

/** A stored time in milliseconds when it is a number that makes a valid date, else `MISSING_TIME`. */
export function readTime(value) {
  return typeof value === 'number' && Math.abs(value) <= MAX_TIME_MS ? value : MISSING_TIME;
}

/** Whether a time read by `readTime` is a real date rather than a missing one. */
export function isKnownTime(ms) {
  return ms !== MISSING_TIME && readTime(ms) === ms;
}

const asBool = (v) => v === true;
const asRef = (v) => (typeof v === 'string' ? v : null);

/** The `Note` stored under `id`, or null when the entry is not a note record. */
export function readNote(id, value) {
  if (!(value instanceof Y.Map)) return null;
  const raw = value.toJSON();
  const note = {
    id,
    title: typeof raw.title === 'string' ? raw.title : '',
    folderId: asRef(raw.folderId),
    pinned: asBool(raw.pinned),
    favorite: asBool(raw.favorite),
    archived: asBool(raw.archived),
    createdAt: readTime(raw.createdAt),
    updatedAt: readTime(raw.updatedAt),
  };
  if (typeof raw.icon === 'string') note.icon = raw.icon;
  return note;
}

/** The `Folder` stored under `id`, or null when the entry is not a folder record. */
export function readFolder(id, value) {
  if (!(value instanceof Y.Map)) return null;
  const raw = value.toJSON();
  return {
    id,
    name: typeof raw.name === 'string' ? raw.name : '',
    parentId: asRef(raw.parentId),
  };
}
