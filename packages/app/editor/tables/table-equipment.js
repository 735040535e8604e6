// Equips each rendered table block that the live preview draws, once it is in the page.
import { ViewPlugin } from '@codemirror/view';
import { equipTableBlock } from './table-tools.js';

const UNEQUIPPED_TABLES = '.cm-lp-table:not([data-table-tools])';

/** The editor extension that gives rendered tables their tool bar and cell selection. */
export const tableTools = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.view = view;
      this.schedule();
    }

    update(update) {
      if (update.transactions.length > 0 || update.viewportChanged) this.schedule();
    }

    schedule() {
      // After the editor has drawn its widgets.
      this.view.requestMeasure({
        key: this,
        read: () => null,
        write: () => {
          for (const wrap of this.view.contentDOM.querySelectorAll(UNEQUIPPED_TABLES)) equipTableBlock(this.view, wrap);
        },
      });
    }
  },
);
