// Marks the rendered blocks that a selection covers.
import { ViewPlugin } from '@codemirror/view';
import { documentPositionOf } from './dom-position.js';
import { livePreviewField } from './live-preview-field.js';

const SELECTED_CLASS = 'is-selected';

function readSelectedBlocks(view) {
  const ranges = view.state.selection.ranges.filter((range) => !range.empty);
  return Array.from(view.contentDOM.querySelectorAll('.cm-lp-block'), (block) => {
    const pos = documentPositionOf(view, block);
    return [block, pos >= 0 && ranges.some((range) => range.from <= pos && pos < range.to)];
  });
}

/** Gives `is-selected` to exactly the rendered blocks whose position a non-empty selection covers. */
export const selectedBlockMarker = ViewPlugin.fromClass(
  class {
    constructor(view) {
      // Whether a block may carry the class: while none does and the selection is only carets,
      // there is nothing to read or write (the common case of typing).
      this.marked = true;
      this.measure = {
        key: this,
        read: readSelectedBlocks,
        write: (blocks) => {
          this.marked = false;
          for (const [block, selected] of blocks) {
            block.classList.toggle(SELECTED_CLASS, selected);
            this.marked ||= selected;
          }
        },
      };
      view.requestMeasure(this.measure);
    }

    update(update) {
      if (!this.marked && update.state.selection.ranges.every((range) => range.empty)) return;
      const redrawn = update.state.field(livePreviewField, false) !== update.startState.field(livePreviewField, false);
      if (update.selectionSet || update.docChanged || update.viewportChanged || redrawn) {
        update.view.requestMeasure(this.measure);
      }
    }
  },
);
