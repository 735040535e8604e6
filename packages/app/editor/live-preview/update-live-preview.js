// Brings the live preview up to date after a transaction, decorating again only what may have changed.
import { syntaxTree } from '@codemirror/language';
import { assemblePreview, bodyFrom, buildLivePreview, buildToggles, togglePairsOf } from './build-live-preview.js';
import { changedRegions, caretLinesChanged } from './changed-regions.js';
import { revealedLines } from './revealed-lines.js';
import { frontMatterEnd } from './front-matter-end.js';
import { collectRegion } from './region-decorations.js';
import { flipToggle, openToggle } from './toggles/toggle-open-state.js';
import { ToggleChevronWidget } from './toggles/toggle-chevron-widget.js';
import { mapTogglePairs } from './toggles/toggle-pairs.js';
import { treeChange } from './tree-changes.js';

const LAYERS = ['marks', 'lines', 'replaced', 'inline', 'drawn'];

const flipsToggles = (tr) => tr.effects.some((effect) => effect.is(flipToggle) || effect.is(openToggle));

function needsUpdate(tr) {
  return (
    tr.docChanged ||
    syntaxTree(tr.state) !== syntaxTree(tr.startState) ||
    flipsToggles(tr) ||
    (Boolean(tr.selection) && caretLinesChanged(tr))
  );
}

/** Whether the changes neither add nor remove a line break, so that every line keeps its number. */
function keepsLines(tr) {
  if (tr.state.doc.lines !== tr.startState.doc.lines) return false;
  let kept = true;
  tr.changes.iterChanges((fromA, toA, _fromB, _toB, inserted) => {
    kept &&= inserted.lines === 1 && !tr.startState.doc.sliceString(fromA, toA).includes('\n');
  });
  return kept;
}

/** Whether a line that gained or lost a caret lies in a toggle, from its head line to its closing line. */
function caretMovedInToggle(tr, pairs, caretLines) {
  const { doc } = tr.state;
  const before = revealedLines(tr.startState);
  const moved = [...caretLines].filter((n) => !before.has(n)).concat([...before].filter((n) => !caretLines.has(n)));
  return moved.some((n) => {
    const start = doc.line(n).from;
    return pairs.some(({ head, close }) => head <= start && start <= close);
  });
}

/**
 * The toggles after a transaction: kept when the text stayed, no toggle was flipped and no caret
 * came to or left a toggle's lines; moved with the text when no toggle line changed, no toggle
 * was flipped and every line kept its number and caret (what they show then stays the same);
 * otherwise drawn again from `pairs`.
 */
function nextToggles(toggles, tr, { state, pairs, moved, caretLines }) {
  if (!tr.docChanged && !flipsToggles(tr) && !caretMovedInToggle(tr, pairs, caretLines)) return toggles;
  if (moved && !flipsToggles(tr) && !caretLinesChanged(tr) && keepsLines(tr)) {
    if (tr.changes.empty) return toggles;
    const { changes } = tr;
    return {
      lines: toggles.lines.map(changes),
      replaced: toggles.replaced.map(changes),
      inline: toggles.inline.map(changes),
      pairs,
      folds: toggles.folds.map((fold) => ({ from: changes.mapPos(fold.from, -1), to: changes.mapPos(fold.to, 1) })),
      moved: true,
    };
  }
  return buildToggles(state, pairs, caretLines, movedChevrons(toggles, tr));
}

/** The chevrons of the previous toggles by their position after the transaction. */
function movedChevrons(toggles, tr) {
  const chevrons = new Map();
  for (const cursor = toggles.inline.map(tr.changes).iter(); cursor.value; cursor.next()) {
    const { widget } = cursor.value.spec;
    if (widget instanceof ToggleChevronWidget) chevrons.set(cursor.from, widget);
  }
  return chevrons;
}

/**
 * The preview after a transaction: kept, or updated where the text, the carets, the toggles or
 * the tree changed; built anew when the front matter moved.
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
  // A tree parsed again over the same extent: a language came in, or the background parser
  // finished a paragraph that an earlier parse had cut short.
  const reparsed = !tr.docChanged && newTree !== oldTree && parsedFrom < 0 ? treeChange(oldTree, newTree) : null;
  const frontMatterMoved = bodyStart !== (preview.bodyStart === 0 ? 0 : tr.changes.mapPos(preview.bodyStart));
  if (first < 0 || frontMatterMoved) return buildLivePreview(state);

  const caretLines = revealedLines(state);
  const moved = mapTogglePairs(preview.toggles.pairs, tr);
  const pairs = moved ?? togglePairsOf(state, bodyStart);
  const toggles = nextToggles(preview.toggles, tr, { state, pairs, moved: moved !== null, caretLines });
  const layers = {};
  for (const name of LAYERS) layers[name] = preview.layers[name].map(tr.changes);
  // Toggles kept or moved with the text fold what they folded before.
  const foldsKept = toggles === preview.toggles || toggles.moved;
  const regions = changedRegions(tr, { caretLines, oldFolds: foldsKept ? null : preview.toggles.folds, newFolds: toggles.folds, parsedFrom, reparsed });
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
