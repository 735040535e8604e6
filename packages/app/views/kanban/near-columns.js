/**
 * Which columns of the board have their cards in the page: the ones in the board's horizontal view
 * and a margin on each side. The browser lays out and paints every column it deems near the window
 * (far wider than the board's view), so a board of many columns would draw, at every frame, the
 * cards of columns nobody can see. The other columns keep their head, count and foot.
 */
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';

/** A column less than this (in px) left or right of the board's view keeps its cards. */
const MARGIN = 600;

const NONE = Object.freeze({ first: 0, last: -1 });

/**
 * The first and last index of the column wraps of `scroller` that are near its view, read from the
 * laid-out boxes; `{first: 0, last: -1}` when none is.
 */
export function columnsNear(scroller, margin = MARGIN) {
  const view = scroller.getBoundingClientRect();
  let first = -1;
  let last = -1;
  scroller.querySelectorAll(':scope > .kanban-col-wrap').forEach((wrap, index) => {
    const box = wrap.getBoundingClientRect();
    if (box.right < view.left - margin || box.left > view.right + margin) return;
    if (first < 0) first = index;
    last = index;
  });
  return first < 0 ? NONE : { first, last };
}

const sameRange = (a, b) => a !== null && a.first === b.first && a.last === b.last;

/**
 * For the board's scrolling row of `count` columns: the ref to put on it, and whether the column of
 * an index is near its view. Measured before the first paint, so that no column shows empty, then
 * again on every scroll and resize of the row.
 */
export function useNearColumns(count) {
  const ref = useRef(null);
  const [near, setNear] = useState(null);
  const update = useCallback(() => {
    if (!ref.current) return;
    const next = columnsNear(ref.current);
    setNear((current) => (sameRange(current, next) ? current : next));
  }, []);

  useLayoutEffect(update, [update, count]);
  useEffect(() => {
    const row = ref.current;
    if (!row) return undefined;
    row.addEventListener('scroll', update, { passive: true });
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    resized?.observe(row);
    return () => {
      row.removeEventListener('scroll', update);
      resized?.disconnect();
    };
  }, [update]);

  const isNear = (index) => near !== null && index >= near.first && index <= near.last;
  return { ref, isNear };
}
