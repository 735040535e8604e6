// Where the syntax tree of one long paragraph changed: the nodes the parser kept are the same
// objects at the same places, so comparing them is enough to find the part parsed again.
import { Tree } from '@lezer/common';

/** Paragraphs shorter than this are decorated again whole. */
const LONG_PARAGRAPH = 2000;

/** The top-level node holding both ends of a span, when it is a paragraph kept as a tree of its own. */
function paragraphOver(tree, from, to) {
  const top = (pos, side) => {
    let node = tree.resolve(pos, side);
    if (!node.parent) return null;
    while (node.parent.parent) node = node.parent;
    return node;
  };
  const first = top(from, 1);
  const last = top(to, -1);
  if (!first || !last || first.from !== last.from || first.to !== last.to) return null;
  return first.name === 'Paragraph' && first.tree ? first : null;
}

/** The subtrees and buffers of a tree, through the nodes without a name, with their start. */
export function leavesOf(tree, offset, out = []) {
  for (let i = 0; i < tree.children.length; i += 1) {
    const child = tree.children[i];
    const from = offset + tree.positions[i];
    if (child instanceof Tree && child.type.isAnonymous) leavesOf(child, from, out);
    else out.push({ child, from, to: from + child.length });
  }
  return out;
}

/**
 * When `span` of the new document lies in one long paragraph of both trees (the old one's
 * positions mapped), the range {from, to} of the new document that holds every node of the
 * paragraph that is not the same in both (empty, from after to, when none changed); otherwise null.
 */
export function changedInParagraph(tr, oldTree, newTree, span) {
  if (span.to - span.from < LONG_PARAGRAPH) return null;
  const paragraph = paragraphOver(newTree, span.from, span.to);
  if (!paragraph) return null;
  const back = tr.changes.invertedDesc;
  const old = paragraphOver(oldTree, back.mapPos(span.from, 1), back.mapPos(span.to, -1));
  if (!old) return null;
  const { changes } = tr;
  const after = leavesOf(paragraph.tree, paragraph.from);
  const before = leavesOf(old.tree, old.from);
  const same = (a, b) => a.child === b.child && !changes.touchesRange(a.from, a.to) && changes.mapPos(a.from) === b.from;
  let start = 0;
  while (start < after.length && start < before.length && same(before[start], after[start])) start += 1;
  let endAfter = after.length - 1;
  let endBefore = before.length - 1;
  while (endAfter >= start && endBefore >= start && same(before[endBefore], after[endAfter])) {
    endAfter -= 1;
    endBefore -= 1;
  }
  let from = Infinity;
  let to = -Infinity;
  if (start <= endAfter) {
    from = after[start].from;
    to = after[endAfter].to;
  }
  if (start <= endBefore) {
    from = Math.min(from, changes.mapPos(before[start].from, -1));
    to = Math.max(to, changes.mapPos(before[endBefore].to, 1));
  }
  return { from, to };
}
