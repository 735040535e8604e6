import { useReducer, useRef } from 'react';

/**
 * A text edited on a draft and written back later: `value` is what the field shows, `take()` gives
 * the typed text when the user changed it since it was filled (and marks it written), else null, so
 * a field the user did not touch never overwrites a newer text from another device. While untouched
 * the draft follows the live text.
 */
export function useDraftField(filled, live) {
  const field = useRef(null);
  const [, rerender] = useReducer((n) => n + 1, 0);
  if (field.current === null) {
    const state = { base: filled, text: filled };
    // Made once, so that a callback built on them stays the same from one render to the next.
    const actions = {
      change(text) {
        state.text = text;
        rerender();
      },
      take() {
        if (state.text === state.base) return null;
        state.base = state.text;
        return state.text;
      },
      /** Sets the text that was just written by other means (a ticked sub-task). */
      written(text) {
        state.base = text;
        state.text = text;
        rerender();
      },
    };
    field.current = { state, actions };
  }
  const { state, actions } = field.current;
  if (state.text === state.base && live !== state.base) {
    state.base = live;
    state.text = live;
  }
  return { value: state.text, ...actions };
}
