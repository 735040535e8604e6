import { useReducer, useRef } from 'react';

/**
 * A text edited on a draft and written back later: `value` is what the field shows, `take()` gives
 * the typed text when the user changed it since it was filled (and marks it written), else null, so
 * a field the user did not touch never overwrites a newer text from another device. While untouched
 * the draft follows the live text.
 */
export function useDraftField(filled, live) {
  const field = useRef(null);
  if (field.current === null) field.current = { base: filled, text: filled };
  const [, rerender] = useReducer((n) => n + 1, 0);
  const current = field.current;
  if (current.text === current.base && live !== current.base) {
    current.base = live;
    current.text = live;
  }
  return {
    value: current.text,
    change(text) {
      current.text = text;
      rerender();
    },
    take() {
      if (current.text === current.base) return null;
      current.base = current.text;
      return current.text;
    },
    /** Sets the text that was just written by other means (a ticked sub-task). */
    written(text) {
      current.base = text;
      current.text = text;
      rerender();
    },
  };
}
