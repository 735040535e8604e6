// Brings the live preview up to date after a transaction, decorating again only what may have changed.
import { syntaxTree } from '@codemirror/language';
import { assemblePreview, bodyFrom, buildLivePreview, buildToggles, togglePairsOf } from './build-live-preview.js';
import { changedRegions, caretLinesChanged } from './changed-regions.js';
import { cursorLines } from './cursor-lines.js';
import { frontMatterEnd } from './front-matter-end.js';
import { collectRegion } from './region-decorations.js';
import { flipToggle, openToggle } from './toggle-open-state.js';
import { ToggleChevronWidget } from './toggle-chevron-widget.js';
import { mapTogglePairs } from './toggle-pairs.js';

const LAYERS = ['marks', 'lines', 'replaced'];

function needsUpdate(tr) {
  return (
    tr.docChanged ||
    syntaxTree(tr.state) !== syntaxTree(tr.startState) ||
    tr.effects.some((effect) => effect.is(flipToggle) || effect.is(openToggle)) ||
    (Boolean(tr.selection) && caretLinesChanged(tr))
  );
}

/** The chevrons of the previous toggles by their position after the transaction. */
function movedChevrons(toggles, tr) {
  const chevrons = new Map();
  for (const cursor = toggles.replaced.map(tr.changes).iter(); cursor.value; cursor.next()) {
    const { widget } = cursor.value.spec;
    if (widget instanceof ToggleChevronWidget) chevrons.set(cursor.from, widget);
  }
  return chevrons;
}

/**
 * The preview after a transaction: kept, updated where it changed, or built anew when the front
 * matter moved or the tree was parsed again over the same extent (a language came in).
 */
export function updateLivePreview(preview, tr) {
  if (!needsUpdate(tr)) return preview;
  const { state } = tr;
  const bodyStart = frontMatterEnd(state);
  const first = bodyFrom(state, bodyStart);
  const oldTree = syntaxTree(tr.startState);
  const newTree = syntaxTree(state);
  // The parsed part grows as the background parser goes on, and may end short of the text.
  const oldParsedEnd = tr.changes.mapPos(oldTree.length, 1);
  const parsedFrom = newTree.length === oldParsedEnd ? -1 : Math.min(newTree.length, oldParsedEnd);
  const reparsed = !tr.docChanged && newTree !== oldTree && parsedFrom < 0;
  const frontMatterMoved = bodyStart !== (preview.bodyStart === 0 ? 0 : tr.changes.mapPos(preview.bodyStart));
  if (first < 0 || reparsed || frontMatterMoved) return buildLivePreview(state);

  const caretLines = cursorLines(state);
  const pairs = mapTogglePairs(preview.toggles.pairs, tr) ?? togglePairsOf(state, bodyStart);
  const toggles = buildToggles(state, pairs, caretLines, movedChevrons(preview.toggles, tr));
  const layers = {};
  for (const name of LAYERS) layers[name] = preview.layers[name].map(tr.changes);
  const regions = changedRegions(tr, { caretLines, oldFolds: preview.toggles.folds, newFolds: toggles.folds, parsedFrom });
  for (const region of regions) {
    const from = Math.max(region.from, first);
    if (from > region.to) continue;
    const { to } = region;
    const fresh = collectRegion(state, { bodyStart, from, to, caretLines, folds: toggles.folds });
    const outside = (start) => start < from || start > to;
    for (const name of LAYERS) {
      layers[name] = layers[name].update({ filter: outside, filterFrom: from, filterTo: to, add: fresh[name], sort: true });
    }
  }
  return assemblePreview({ bodyStart, layers, toggles });
}
