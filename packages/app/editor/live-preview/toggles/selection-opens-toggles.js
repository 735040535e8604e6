// A selection reaching into a closed toggle opens the toggle, so that what is selected, and then
// typed over, can be seen: a search match inside it, or an end of a selection in its folded body.
import { EditorState } from '@codemirror/state';
import { frontMatterEnd } from '../front-matter-end.js';
import { isToggleClosed, openToggle } from './toggle-open-state.js';
import { findTogglePairs } from './toggle-pairs.js';

// The search panel's moves to a match: find next or previous, select all, replace and go on.
const MATCH_EVENTS = ['select.search', 'input.replace'];

/**
 * Whether `range` reaches into the folded body of a toggle, from its first body line to the end of
 * its closing line: a match lies in it, or an end of a selection lies in it before its very end.
 */
function reachesInto(range, bodyFrom, bodyTo, match) {
  if (match && range.from >= bodyFrom && range.to <= bodyTo) return true;
  return !range.empty && [range.from, range.to].some((pos) => pos >= bodyFrom && pos < bodyTo);
}

function togglesReached(doc, ranges, match) {
  const bodyStart = frontMatterEnd({ doc });
  const pairs = findTogglePairs(doc, bodyStart > 0 ? doc.lineAt(bodyStart).number + 1 : 1);
  return pairs.filter(({ head, close }) => {
    const bodyFrom = doc.lineAt(head).to + 1;
    const bodyTo = doc.lineAt(close).to;
    return ranges.some((range) => reachesInto(range, bodyFrom, bodyTo, match));
  });
}

/** Adds `openToggle` for every closed toggle whose folded body a match or a selection's end reaches into. */
export const selectionOpensToggles = EditorState.transactionExtender.of((tr) => {
  if (!tr.selection) return null;
  const match = MATCH_EVENTS.some((event) => tr.isUserEvent(event));
  const ranges = tr.newSelection.ranges;
  if (!match && ranges.every((range) => range.empty)) return null;
  const back = tr.docChanged ? tr.changes.invert(tr.startState.doc) : null;
  const effects = togglesReached(tr.newDoc, ranges, match)
    .filter(({ head }) => isToggleClosed(tr.startState, back ? back.mapPos(head) : head))
    .map(({ head }) => openToggle.of(head));
  return effects.length > 0 ? { effects } : null;
});
