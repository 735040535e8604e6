// A search match inside a closed toggle opens the toggle, so that the selected match can be seen.
import { EditorState } from '@codemirror/state';
import { frontMatterEnd } from './front-matter-end.js';
import { isToggleClosed, openToggle } from './toggle-open-state.js';
import { findTogglePairs } from './toggle-pairs.js';

// The search panel's moves to a match: find next or previous, select all, replace and go on.
const MATCH_EVENTS = ['select.search', 'input.replace'];

function togglesAround(doc, ranges) {
  const bodyStart = frontMatterEnd({ doc });
  const pairs = findTogglePairs(doc, bodyStart > 0 ? doc.lineAt(bodyStart).number + 1 : 1);
  return pairs.filter(({ head, close }) => {
    const bodyFrom = doc.lineAt(head).to + 1;
    const bodyTo = doc.lineAt(close).to;
    return ranges.some((range) => range.from >= bodyFrom && range.to <= bodyTo);
  });
}

/** Adds `openToggle` for every closed toggle whose folded body holds a match the search selects. */
export const searchOpensToggles = EditorState.transactionExtender.of((tr) => {
  if (!tr.selection || !MATCH_EVENTS.some((event) => tr.isUserEvent(event))) return null;
  const back = tr.docChanged ? tr.changes.invert(tr.startState.doc) : null;
  const effects = togglesAround(tr.newDoc, tr.newSelection.ranges)
    .filter(({ head }) => isToggleClosed(tr.startState, back ? back.mapPos(head) : head))
    .map(({ head }) => openToggle.of(head));
  return effects.length > 0 ? { effects } : null;
});
