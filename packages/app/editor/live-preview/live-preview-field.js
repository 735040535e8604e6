// The live preview's decorations, kept in the editor state and brought up to date by each transaction.
import { StateField } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { buildLivePreview } from './build-live-preview.js';
import { updateLivePreview } from './update-live-preview.js';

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
    EditorView.decorations.of((view) => view.state.field(field).inline),
    EditorView.atomicRanges.of((view) => view.state.field(field).atomic),
  ],
});
