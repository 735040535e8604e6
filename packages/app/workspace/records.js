/**
 * Plain copies of the document's records. Records may come from other devices with missing or
 * wrongly typed fields: readers keep what they can and give every field its expected type.
 */
import * as Y from 'yjs';

const asBool = (v) => v === true;
const asTime = (v) => (typeof v === 'number' && Number.isFinite(v) ? v : 0);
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
    createdAt: asTime(raw.createdAt),
    updatedAt: asTime(raw.updatedAt),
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
