// The live preview's decorations, kept in the editor state and brought up to date by each transaction.
import { StateField } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { buildLivePreview } from './build-live-preview.js';
import { updateLivePreview } from './update-live-preview.js';

/** The decorations and atomic ranges of the live preview. */
export const livePreviewField = StateField.define({
  create: buildLivePreview,
  update: updateLivePreview,
  provide: (field) => [
    EditorView.decorations.from(field, (preview) => preview.deco),
    EditorView.atomicRanges.of((view) => view.state.field(field).atomic),
  ],
});
