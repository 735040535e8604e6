// Where a syntax tree parsed again over the same text differs from the one before: the parser
// keeps the subtrees it does not parse again as the same objects at the same places, so that
// comparing them from both ends finds the part parsed again.
import { Tree } from '@lezer/common';
import { leavesOf } from './paragraph-changes.js';

const same = (a, b) => a.child === b.child && a.from === b.from;
// A node of the same kind over the same start in both trees, which is compared child by child.
const alike = (a, b) => a.child instanceof Tree && b.child instanceof Tree && a.child.type === b.child.type && a.from === b.from && a.child.children.length > 0;

/**
 * The range {from, to} that holds every node of `newTree` or `oldTree` (two trees of one text)
 * that is not the same object at the same place in the other; null when none differs.
 */
export function treeChange(oldTree, newTree) {
  let before = leavesOf(oldTree, 0);
  let after = leavesOf(newTree, 0);
  for (;;) {
    let start = 0;
    while (start < before.length && start < after.length && same(before[start], after[start])) start += 1;
    let endBefore = before.length - 1;
    let endAfter = after.length - 1;
    while (endBefore >= start && endAfter >= start && same(before[endBefore], after[endAfter])) {
      endBefore -= 1;
      endAfter -= 1;
    }
    if (start > endBefore && start > endAfter) return null;
    // One node differs on both sides and is of one kind: the difference lies among its children.
    if (endBefore === start && endAfter === start && alike(before[start], after[start])) {
      before = leavesOf(before[start].child, before[start].from);
      after = leavesOf(after[start].child, after[start].from);
      continue;
    }
    const ends = [...before.slice(start, endBefore + 1), ...after.slice(start, endAfter + 1)];
    return { from: Math.min(...ends.map((end) => end.from)), to: Math.max(...ends.map((end) => end.to)) };
  }
}
