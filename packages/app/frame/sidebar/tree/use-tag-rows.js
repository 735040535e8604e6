/** The tag rows of the sidebar, from the incremental tag tree; laid out again only when a count changed. */
import { useMemo, useSyncExternalStore } from 'react';
import { tagTreeIndex } from '../../../workspace/search/tag-tree.js';
import { tagRows } from './tag-rows.js';

const subscribe = (listener) => tagTreeIndex().subscribe(listener);
const notices = () => tagTreeIndex().notices();

/** [{ node, depth }] of the tags of the notes that are not archived; empty while first counted. */
export function useTagRows() {
  useSyncExternalStore(subscribe, notices);
  const { root, version } = tagTreeIndex().current();
  // The tree's nodes change in place (also while many notes are counted in slices): `version` says
  // when, and the rows keep the counts of that moment.
  return useMemo(
    () => tagRows(root).map(({ node, depth }) => ({ node: { name: node.name, full: node.full, count: node.count }, depth })),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [version],
  );
}
