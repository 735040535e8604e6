// The live preview's decorations, kept in the editor state and brought up to date by each transaction.
import { StateField } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { marksNearScreen } from '../viewport-highlighting.js';
import { buildLivePreview } from './build-live-preview.js';
import { updateLivePreview } from './update-live-preview.js';

/** The marks that only colour their text: in a very long line they are drawn near the screen only. */
const COLOUR_MARKS = new Set(['cm-lp-wikilink', 'cm-lp-tag']);

/**
 * The decorations and atomic ranges of the live preview. The editor compares the decorations it
 * is given directly after each change for what may move lines, and skips the parts of a set that
 * hold no replaced range and are unchanged: so the line classes come as a set of their own, and
 * the ranges that stay within a line come through a function, which the editor only draws.
 */
export const livePreviewField = StateField.define({
  create: buildLivePreview,
  update: updateLivePreview,
  provide: (field) => [
    EditorView.decorations.from(field, (preview) => preview.lines),
    EditorView.decorations.from(field, (preview) => preview.layout),
    EditorView.decorations.of((view) => marksNearScreen(view, view.state.field(field).inline, COLOUR_MARKS)),
    EditorView.atomicRanges.of((view) => view.state.field(field).atomic),
  ],
});
