// The drawn caret stays solid while the selection keeps changing and blinks once it rests, as
// CodeMirror's own cursor does, without its blink animation started again on every change (each
// start costs style work in the frames after it): the animation is off while the caret moves, and
// comes back half a period in, at the moment it would have hidden the caret.
import { EditorView, ViewPlugin, getDrawSelectionConfig } from '@codemirror/view';
import { quietTimer } from './quiet-timer.js';

const HELD_CLASS = 'cm-caret-held';

const heldTheme = EditorView.theme({
  [`.cm-cursorLayer.${HELD_CLASS}`]: { animation: 'none !important' },
});

const holdCaret = ViewPlugin.fromClass(
  class {
    constructor(view) {
      this.view = view;
      this.layer = null;
      this.held = false;
      this.releaseTimer = quietTimer(() => {
        this.held = false;
        this.layer?.classList.remove(HELD_CLASS);
      });
      this.hold();
    }

    update(update) {
      if (update.focusChanged || update.transactions.some((tr) => tr.selection)) this.hold();
    }

    /** Shows the caret solid, and lets it blink again after half a period without a change. */
    hold() {
      const rate = getDrawSelectionConfig(this.view.state).cursorBlinkRate;
      if (!this.layer?.isConnected) this.layer = this.view.scrollDOM.querySelector(':scope > .cm-cursorLayer');
      if (!this.layer || rate <= 0) return;
      const half = rate / 2;
      if (!this.held) {
        this.layer.style.animationDelay = `-${half}ms`;
        this.layer.classList.add(HELD_CLASS);
        this.held = true;
      }
      this.releaseTimer.touch(half);
    }

    destroy() {
      this.releaseTimer.cancel();
    }
  },
);

/** Keeps the drawn caret solid while it moves without starting its blink again each time; comes after `drawSelection()`. */
export const caretBlink = [heldTheme, holdCaret];
