/** The tree of hierarchical tags ("projet/a") over the notes that are not archived. */
import { runInSlices } from './idle-slices.js';
import { observeNoteChanges } from '../changes/note-changes.js';
import { noteFacts, observeNoteFacts } from './note-facts.js';
import { scanNote, scanNotes } from './note-scan.js';
import { WaitingIds } from './waiting-ids.js';

const TAG_LEVEL_SEPARATOR = '/';

function tagNode(name, full) {
  return { name, full, count: 0, children: new Map() };
}

/** The root `TagNode`; each node counts the tags at or below it, children in first-seen order. */
export function buildTagTree() {
  const root = tagNode('', '');
  for (const entry of scanNotes()) {
    if (entry.archived) continue;
    for (const tag of noteFacts(entry.id).tags) {
      let node = root;
      const levels = tag.split(TAG_LEVEL_SEPARATOR);
      levels.forEach((name, depth) => {
        let child = node.children.get(name);
        if (!child) {
          child = tagNode(name, levels.slice(0, depth + 1).join(TAG_LEVEL_SEPARATOR));
          node.children.set(name, child);
        }
        child.count += 1;
        node = child;
      });
    }
  }
  return root;
}

/** Notes brought up to date while a caller waits; more are taken in slices between other tasks. */
export const TAG_TREE_SYNC_LIMIT = 200;

function addTag(root, tag, delta) {
  let node = root;
  const levels = tag.split(TAG_LEVEL_SEPARATOR);
  for (let depth = 0; depth < levels.length; depth += 1) {
    const name = levels[depth];
    let child = node.children.get(name);
    if (!child) {
      if (delta < 0) return;
      child = tagNode(name, levels.slice(0, depth + 1).join(TAG_LEVEL_SEPARATOR));
      node.children.set(name, child);
    }
    child.count += delta;
    if (child.count <= 0) {
      // No tag at or below it is left: the levels below are empty too.
      node.children.delete(name);
      return;
    }
    node = child;
  }
}

const sameTags = (a, b) => a.length === b.length && a.every((tag, i) => tag === b[i]);

/**
 * The tag tree kept up to date from the changes of notes and their texts: only the notes that
 * changed are read again. Counts and levels are those of `buildTagTree`; a level that disappears
 * and comes back is listed after its siblings.
 */
function createTagTreeIndex() {
  const root = tagNode('', '');
  const tagsOf = new Map();
  const stale = new WaitingIds(scanNotes().map((entry) => entry.id));
  const listeners = new Set();
  let version = 0;
  let notices = 0;
  let slices = null;

  observeNoteChanges({
    onText: (id) => stale.add(id),
    onRecord: (id, keys) => {
      if (keys === null || keys.has('archived')) stale.add(id);
    },
  });
  // A long text's tags come after its change: the listeners bring the tree up to date again.
  observeNoteFacts((id) => {
    stale.add(id);
    notices += 1;
    listeners.forEach((listener) => listener());
  });

  // True when the note's tags changed.
  const refresh = (id) => {
    const entry = scanNote(id);
    const next = entry && !entry.archived ? noteFacts(id).tags : [];
    const previous = tagsOf.get(id) ?? [];
    if (sameTags(previous, next)) return false;
    for (const tag of previous) addTag(root, tag, -1);
    for (const tag of next) addTag(root, tag, 1);
    if (next.length > 0) tagsOf.set(id, next);
    else tagsOf.delete(id);
    return true;
  };

  const takeOne = () => refresh(stale.take());

  const inSlices = () => {
    let changed = false;
    slices = runInSlices(() => {
      if (stale.size > 0 && takeOne()) changed = true;
      return stale.size > 0;
    });
    slices.done.then(() => {
      slices = null;
      if (changed) version += 1;
      notices += 1;
      listeners.forEach((listener) => listener());
    });
  };

  return {
    /** { root, version }: the tree, brought up to date unless many notes changed (then in slices). */
    current() {
      if (stale.size > TAG_TREE_SYNC_LIMIT || slices) {
        if (!slices) inSlices();
        return { root, version };
      }
      let changed = false;
      while (stale.size > 0) if (takeOne()) changed = true;
      if (changed) version += 1;
      return { root, version };
    },
    /** Calls `listener` when the tree was brought up to date in slices; returns the unsubscribe. */
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    /** A counter of those updates. */
    notices: () => notices,
  };
}

let index = null;

/** The shared incremental tag tree (created, with its observers, at first use). */
export function tagTreeIndex() {
  index ??= createTagTreeIndex();
  return index;
}
