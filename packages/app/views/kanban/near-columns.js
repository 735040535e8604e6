/**
 * Which columns of the board are in the page: the ones in the board's horizontal view and a margin
 * on each side. The others are left out, a spacer of their width standing for them, so that the row
 * scrolls as far and every column keeps its place: a board of many columns builds, lays out and
 * paints only the columns near what can be seen.
 */
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { afterNextPaint } from '../../platform/after-next-paint.js';

/** Once the board is painted, a column less than this (in px) left or right of its view is in the page. */
const MARGIN = 600;
/** Before the row is measured: a column's width and the gap after it, and the row's padding, in px. */
const FIRST_GUESS = { pitch: 294, columnWidth: 280, padding: 16 };

const clamp = (value, low, high) => Math.min(high, Math.max(low, value));

/**
 * The first and last index of the `count` columns near a row's view, from its `scrollLeft` and
 * `width` and its columns' `pitch` (a column and the gap after it), `columnWidth` and left
 * `padding`; `{first: 0, last: -1}` when there is no column.
 */
export function nearRange({ scrollLeft, width, pitch, columnWidth, padding }, count, margin = MARGIN) {
  if (count <= 0) return { first: 0, last: -1 };
  const first = Math.ceil((scrollLeft - margin - padding - columnWidth) / pitch);
  const last = Math.floor((scrollLeft + width + margin - padding) / pitch);
  return { first: clamp(first, 0, count - 1), last: clamp(last, 0, count - 1) };
}

/** The row's view and its columns' sizes, read from the laid-out row; null while it has no width. */
function measure(row) {
  if (row.clientWidth === 0) return null;
  const style = getComputedStyle(row);
  const column = row.querySelector(':scope > .kanban-col-wrap > .kanban-column');
  const columnWidth = column ? column.offsetWidth : FIRST_GUESS.columnWidth;
  const gap = parseFloat(style.columnGap);
  return {
    scrollLeft: row.scrollLeft,
    width: row.clientWidth,
    columnWidth,
    pitch: columnWidth + (Number.isFinite(gap) ? gap : 0),
    padding: parseFloat(style.paddingLeft) || 0,
  };
}

/**
 * The row's sizes at its last measure and the window's width then: a board shown again in a window
 * as wide starts with the columns that fit its row, not the guess, so its first render is its last.
 */
let lastMeasure = null;

/** The columns in view of a row just put in the page (not scrolled), before it can be measured. */
function firstRange(count) {
  const width = typeof window === 'undefined' ? 0 : window.innerWidth;
  const sizes = lastMeasure?.windowWidth === width ? lastMeasure.view : { ...FIRST_GUESS, width };
  return nearRange({ ...sizes, scrollLeft: 0 }, count, 0);
}

const everyColumn = (count) => ({ first: 0, last: count - 1 });
const covers = (range, next) => range.first <= next.first && range.last >= next.last;

/**
 * For the board's scrolling row of `count` columns: the ref to put on it, and the range of the
 * columns to put in the page. The first render takes it from the row's last measure in a window as
 * wide, else guesses it from the window's width; it is measured before the first paint, then again
 * on every scroll and resize of the row. The first frame has only the columns in view; the margin
 * on each side comes in after it. A row that is not laid out (no width) has every column.
 */
export function useNearColumns(count) {
  const ref = useRef(null);
  const [range, setRange] = useState(() => firstRange(count));
  const [painted, setPainted] = useState(false);
  const update = useCallback(() => {
    const row = ref.current;
    if (!row) return;
    const view = measure(row);
    if (view) lastMeasure = { windowWidth: window.innerWidth, view };
    const next = view ? nearRange(view, count, painted ? MARGIN : 0) : everyColumn(count);
    // A range that still covers the near columns is kept, unless it holds many more.
    setRange((current) => (covers(current, next) && current.last - current.first <= next.last - next.first + 4 ? current : next));
  }, [count, painted]);

  useLayoutEffect(update, [update]);
  useEffect(() => afterNextPaint(() => setPainted(true)), []);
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

  return { ref, range };
}
