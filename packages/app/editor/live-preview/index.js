// The editor's live preview: Markdown rendered in place outside the lines being edited.
// Exports: livePreview, livePreviewField, buildLivePreview, cursorLines, frontMatterEnd,
// toggleOpenState, ToggleOpenMarker, flipToggle, openToggle, isToggleOpen, isToggleClosed,
// TOGGLE_HEAD_RE, EDITOR_WIKILINK_RE, EDITOR_TAG_RE, HIDDEN_MARK_NODES, selectedBlockMarker,
// HorizontalRuleWidget, ImageWidget, BulletWidget, TaskCheckboxWidget, RenderedBlockWidget,
// ToggleChevronWidget, tableBlockEquipment.
import { caretPlacement, lineBoundaryKeys } from './caret-placement.js';
import { livePreviewField } from './live-preview-field.js';
import { renderedCodeClicks } from './rendered-code-clicks.js';
import { selectionOpensToggles } from './toggles/selection-opens-toggles.js';
import { selectedBlockMarker } from './selected-block-marker.js';
import { toggleOpenState } from './toggles/toggle-open-state.js';

export { livePreviewField } from './live-preview-field.js';
export { buildLivePreview } from './build-live-preview.js';
export { cursorLines } from './cursor-lines.js';
export { frontMatterEnd } from './front-matter-end.js';
export { toggleOpenState, ToggleOpenMarker, flipToggle, openToggle, isToggleOpen, isToggleClosed } from './toggles/toggle-open-state.js';
export { TOGGLE_HEAD_RE } from './toggles/toggle-pairs.js';
export { EDITOR_WIKILINK_RE, EDITOR_TAG_RE } from './link-and-tag-marks.js';
export { HIDDEN_MARK_NODES } from './syntax-decorations.js';
export { selectedBlockMarker } from './selected-block-marker.js';
export { HorizontalRuleWidget } from './widgets/horizontal-rule-widget.js';
export { ImageWidget } from './widgets/image-widget.js';
export { BulletWidget } from './widgets/bullet-widget.js';
export { TaskCheckboxWidget } from './widgets/task-checkbox-widget.js';
export { RenderedBlockWidget } from './widgets/rendered-block-widget.js';
export { ToggleChevronWidget } from './toggles/toggle-chevron-widget.js';
export { tableBlockEquipment } from './widgets/table-block.js';

/**
 * The live preview's extensions, for the editor's live-preview compartment: clicks in rendered code
 * land in the code, a search match or a selection's end in a closed toggle opens it, and clicks and
 * keys never leave the caret inside hidden markup, nor Home a selection's end.
 */
export const livePreview = [
  toggleOpenState,
  livePreviewField,
  caretPlacement,
  lineBoundaryKeys,
  selectedBlockMarker,
  renderedCodeClicks,
  selectionOpensToggles,
];
