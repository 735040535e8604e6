// The drawn caret stays solid while the selection keeps changing and blinks once it rests, as
// CodeMirror's own cursor does, without its blink animation started again on every change (each
// start costs style work in the frames after it): the animation is off while the caret moves, and
// comes back half a period in, at the moment it would have hidden the caret.
import { EditorView, ViewPlugin, getDrawSelectionConfig } from '@codemirror/view';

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
      this.timer = null;
      this.due = 0;
      this.half = 0;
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
      // One timer for a run of moves, set again for the time left when it fires early: a
      // keystroke only notes its time instead of clearing and setting a timer.
      this.half = half;
      this.due = Date.now() + half;
      this.timer ??= setTimeout(() => this.release(), half);
    }

    release() {
      const left = Math.min(this.due - Date.now(), this.half);
      if (left > 0) {
        this.timer = setTimeout(() => this.release(), left);
        return;
      }
      this.timer = null;
      this.held = false;
      this.layer?.classList.remove(HELD_CLASS);
    }

    destroy() {
      clearTimeout(this.timer);
    }
  },
);

/** Keeps the drawn caret solid while it moves without starting its blink again each time; comes after `drawSelection()`. */
export const caretBlink = [heldTheme, holdCaret];
