// The checkbox shown in place of a task marker "[ ]" or "[x]".
import { WidgetType } from '@codemirror/view';
import { documentPositionOf } from '../dom-position.js';

const TASK_MARKER_RE = /^\[([ xX])\]$/;

/**
 * Ticks or unticks the task marker that starts at `pos`, reading the mark from the text itself;
 * does nothing and answers false when no "[ ]", "[x]" or "[X]" stands there.
 */
export function flipTaskMarker(view, pos) {
  const { doc } = view.state;
  if (!(pos >= 0 && pos + 3 <= doc.length)) return false;
  const marker = TASK_MARKER_RE.exec(doc.sliceString(pos, pos + 3));
  if (!marker) return false;
  view.dispatch({
    changes: { from: pos + 1, to: pos + 2, insert: marker[1] === ' ' ? 'x' : ' ' },
    userEvent: 'input',
  });
  return true;
}

/**
 * The task checkbox of a marker that started at `from` when the box was made; the box may move
 * with the text, so a click changes the marker found at the box's place at that moment.
 */
export class TaskCheckboxWidget extends WidgetType {
  constructor(checked, from) {
    super();
    this.checked = checked;
    this.from = from;
  }

  eq(other) {
    return other instanceof TaskCheckboxWidget && other.checked === this.checked && other.from === this.from;
  }

  toDOM(view) {
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.className = 'cm-lp-task';
    box.setAttribute('aria-label', 'Tâche');
    box.checked = this.checked;
    box.addEventListener('mousedown', (event) => event.preventDefault());
    box.addEventListener('change', () => {
      if (!flipTaskMarker(view, documentPositionOf(view, box))) box.checked = !box.checked;
    });
    return box;
  }

  ignoreEvent() {
    return false;
  }
}
