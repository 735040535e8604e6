/**
 * The scrolling tree's viewport, shared by the windows of rows inside it: they hear when the tree
 * scrolls, resizes or renders, keep the rows that hold focus or a drag, and give the boxes of the
 * rows they do not render to the marquee.
 */
import { createContext, useContext, useEffect, useLayoutEffect, useMemo, useRef } from 'react';
import { flushSync } from 'react-dom';

/** The viewport of the tree the rows are in; null outside one (every row is then rendered). */
export const TreeViewportContext = createContext(null);

function createTreeViewport(containerRef) {
  const windows = new Set();
  const held = new Map();
  const update = () => {
    for (const window of windows) window.update();
  };
  return {
    /** The last row height a window measured: the first guess of a new window. */
    rowHeight: null,
    container: () => containerRef.current,
    update,
    /** Adds a window { update(), selectableRows(box) }; returns the function that removes it. */
    register(window) {
      windows.add(window);
      return () => windows.delete(window);
    },
    hold(key) {
      held.set(key, (held.get(key) ?? 0) + 1);
      update();
    },
    release(key) {
      const count = (held.get(key) ?? 0) - 1;
      if (count > 0) held.set(key, count);
      else held.delete(key);
    },
    heldKeys: () => held.keys(),
    hasHeld: () => held.size > 0,
    /** { key, rect } of every selectable row that a window does not render, in content coordinates. */
    unrenderedRows(box) {
      const rows = [];
      for (const window of windows) rows.push(...window.unrenderedRows(box));
      return rows;
    },
    attach() {
      const container = containerRef.current;
      if (!container) return undefined;
      // Rendered before the browser paints the scrolled tree, so that no row shows up late.
      const onScroll = () => flushSync(update);
      container.addEventListener('scroll', onScroll, { passive: true });
      const resizes = typeof ResizeObserver === 'function' ? new ResizeObserver(() => update()) : null;
      resizes?.observe(container);
      // A font that arrives late changes the rows' height, and so where each window is.
      const fonts = typeof document !== 'undefined' ? document.fonts : null;
      fonts?.addEventListener?.('loadingdone', update);
      return () => {
        container.removeEventListener('scroll', onScroll);
        resizes?.disconnect();
        fonts?.removeEventListener?.('loadingdone', update);
      };
    },
  };
}

/** The viewport for the tree in `containerRef`; the windows inside update after each of the owner's renders. */
export function useTreeViewport(containerRef) {
  const viewport = useMemo(() => createTreeViewport(containerRef), [containerRef]);
  useEffect(() => viewport.attach(), [viewport]);
  // A folder opened above a window moves it: every render of the tree may change where rows are.
  useLayoutEffect(() => viewport.update());
  return viewport;
}

/**
 * Props for a row that must stay rendered while it has focus or is dragged, even scrolled away:
 * `key` names it among its window's rows.
 */
export function useHeldRow(key) {
  const viewport = useContext(TreeViewportContext);
  const holds = useRef(0);
  useEffect(
    () => () => {
      // A row that goes away (its note deleted, its folder closed) holds nothing any more.
      for (; holds.current > 0; holds.current -= 1) viewport?.release(key);
    },
    [viewport, key, holds],
  );
  if (!viewport) return { hold: () => {}, release: () => {} };
  return {
    hold: () => {
      holds.current += 1;
      viewport.hold(key);
    },
    release: () => {
      if (holds.current === 0) return;
      holds.current -= 1;
      viewport.release(key);
    },
  };
}
