import { useMemo, useReducer } from 'react';

/**
 * The frame's overlays in one state: the kinds open now and the props each kind was last opened
 * with. Opening a kind without props keeps its last ones (the settings reopen on the tab last
 * asked for).
 */
export const INITIAL_OVERLAYS = Object.freeze({ open: Object.freeze([]), props: Object.freeze({ settings: { tab: 'appearance' } }) });

/** The next overlay state for an action `{ type: 'open' | 'close' | 'toggle', kind, props }`. */
export function overlaysReducer(state, { type, kind, props }) {
  const isOpen = state.open.includes(kind);
  if (type === 'toggle') return overlaysReducer(state, { type: isOpen ? 'close' : 'open', kind, props });
  if (type === 'close') return isOpen ? { ...state, open: state.open.filter((open) => open !== kind) } : state;
  if (type !== 'open') return state;
  if (isOpen && props === undefined) return state;
  return {
    open: isOpen ? state.open : [...state.open, kind],
    props: props === undefined ? state.props : { ...state.props, [kind]: props },
  };
}

/** Whether an overlay kind is open. */
export function isOverlayOpen(state, kind) {
  return state.open.includes(kind);
}

/** The props an overlay kind was last opened with. */
export function overlayProps(state, kind) {
  return state.props[kind] ?? {};
}

/** The overlay state and its stable operations: open(kind, props), close(kind), toggle(kind). */
export function useOverlays() {
  const [state, dispatch] = useReducer(overlaysReducer, INITIAL_OVERLAYS);
  const operations = useMemo(
    () => ({
      open: (kind, props) => dispatch({ type: 'open', kind, props }),
      close: (kind) => dispatch({ type: 'close', kind }),
      toggle: (kind) => dispatch({ type: 'toggle', kind }),
    }),
    [],
  );
  return [state, operations];
}
