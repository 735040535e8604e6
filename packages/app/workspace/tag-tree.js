/** The tree of hierarchical tags ("projet/a") over the notes that are not archived. */
import { noteFacts } from './note-facts.js';
import { scanNotes } from './note-scan.js';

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
