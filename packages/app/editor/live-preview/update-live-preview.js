// Brings the live preview up to date after a transaction, decorating again only what may have changed.
import { syntaxTree } from '@codemirror/language';
import { assemblePreview, bodyFrom, buildLivePreview, buildToggles } from './build-live-preview.js';
import { changedRegions, caretLinesChanged } from './changed-regions.js';
import { cursorLines } from './cursor-lines.js';
import { frontMatterEnd } from './front-matter-end.js';
import { collectRegion } from './region-decorations.js';
import { flipToggle, openToggle } from './toggle-open-state.js';

const LAYERS = ['marks', 'lines', 'replaced'];

const complete = (state) => syntaxTree(state).length >= state.doc.length;

function needsUpdate(tr) {
  return (
    tr.docChanged ||
    syntaxTree(tr.state) !== syntaxTree(tr.startState) ||
    tr.effects.some((effect) => effect.is(flipToggle) || effect.is(openToggle)) ||
    (Boolean(tr.selection) && caretLinesChanged(tr))
  );
}

// A partly parsed tree, a tree grown by the background parser or a moved front matter: build anew.
function needsFullBuild(preview, tr, bodyStart) {
  if (!complete(tr.state) || !complete(tr.startState)) return true;
  if (!tr.docChanged && syntaxTree(tr.state) !== syntaxTree(tr.startState)) return true;
  return bodyStart !== (preview.bodyStart === 0 ? 0 : tr.changes.mapPos(preview.bodyStart));
}

/** The preview after a transaction: kept, updated where it changed, or built anew. */
export function updateLivePreview(preview, tr) {
  if (!needsUpdate(tr)) return preview;
  const { state } = tr;
  const bodyStart = frontMatterEnd(state);
  if (needsFullBuild(preview, tr, bodyStart)) return buildLivePreview(state);

  const caretLines = cursorLines(state);
  const toggles = buildToggles(state, bodyStart, caretLines);
  const layers = {};
  for (const name of LAYERS) layers[name] = preview.layers[name].map(tr.changes);
  const first = bodyFrom(state, bodyStart);
  if (first < 0) return buildLivePreview(state);
  for (const region of changedRegions(tr, caretLines, preview.toggles.folds, toggles.folds)) {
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
