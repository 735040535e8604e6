/**
 * Multi-selection over the tree's selectable rows: keys, and the rules of plain, Shift and
 * Cmd/Ctrl clicks. Keys come in document order from the rows' `data-selkey` attributes.
 */

const NOTE_PREFIX = 'n:';
const FOLDER_PREFIX = 'f:';

/** The selection key of a note row. */
export const noteSelKey = (id) => NOTE_PREFIX + id;

/** The selection key of a folder row. */
export const folderSelKey = (id) => FOLDER_PREFIX + id;

/** { folderIds, noteIds } of a set of selection keys. */
export function splitSelection(keys) {
  const folderIds = [];
  const noteIds = [];
  for (const key of keys) {
    if (key.startsWith(FOLDER_PREFIX)) folderIds.push(key.slice(FOLDER_PREFIX.length));
    else if (key.startsWith(NOTE_PREFIX)) noteIds.push(key.slice(NOTE_PREFIX.length));
  }
  return { folderIds, noteIds };
}

/** The keys whose note or folder still exists; the same set when nothing was dropped. */
export function pruneSelection(keys, noteExists, folderExists) {
  const { folderIds, noteIds } = splitSelection(keys);
  const kept = new Set([...folderIds.filter(folderExists).map(folderSelKey), ...noteIds.filter(noteExists).map(noteSelKey)]);
  return kept.size === keys.size ? keys : kept;
}

/** The keys from `from` to `to` in `orderedKeys`, both included; null when one is not there. */
export function selectionRange(orderedKeys, from, to) {
  const a = orderedKeys.indexOf(from);
  const b = orderedKeys.indexOf(to);
  if (a < 0 || b < 0) return null;
  return orderedKeys.slice(Math.min(a, b), Math.max(a, b) + 1);
}

/**
 * The state after a click on the row `key`: { selection, anchor, runAction }. `shift` and
 * `toggle` (Cmd or Ctrl) are the keys held; `orderedKeys` the selectable rows shown.
 */
export function clickSelection({ selection, anchor }, key, { shift = false, toggle = false }, orderedKeys) {
  if (shift) {
    const range = selectionRange(orderedKeys, anchor ?? key, key) ?? [key];
    const next = new Set(toggle ? selection : []);
    for (const k of range) next.add(k);
    return { selection: next, anchor: anchor ?? key, runAction: false };
  }
  if (toggle) {
    const next = new Set(selection);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    return { selection: next, anchor: key, runAction: false };
  }
  return { selection: new Set(), anchor: key, runAction: true };
}
