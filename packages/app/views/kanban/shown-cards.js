/**
 * How many of a long column's cards are in the page: the ones that fill the column's height, then
 * the ones that fill a margin below once it is painted, then as many more as fill it again each
 * time the end of the list comes near its view (scrolled, focused or on a tall screen). A board
 * of thousands of cards then builds, lays out and paints only what can be seen; a short column
 * always has all of its cards.
 */
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { afterNextPaint } from '../../platform/after-next-paint.js';

export const FIRST_CARDS = 12;
/** Cards added when the end of the list comes near and the cards' height cannot be measured. */
export const MORE_CARDS = 10;
/**
 * Cards are added while the end of the list is less than this (in px) below the column's view:
 * every card in the page is painted at every frame of the board, seen or not, and a drop paints
 * again every card below it in its columns.
 */
const MARGIN_PX = 300;
const MARGIN = `0px 0px ${MARGIN_PX}px 0px`;

/**
 * How many cards to add to a list of `count` cards whose end marker the observer sees near its
 * view: as many as fill the room up to the margin's edge, one card's height taken from the cards
 * in the page; `MORE_CARDS` when nothing can be measured.
 */
function cardsToAdd(entry, list, count) {
  const first = list.firstElementChild;
  const room = entry.rootBounds && entry.boundingClientRect ? entry.rootBounds.bottom - entry.boundingClientRect.top : NaN;
  const perCard = first && count > 0 ? (entry.boundingClientRect?.top - first.getBoundingClientRect().top) / count : NaN;
  if (!(room > 0) || !(perCard > 0)) return MORE_CARDS;
  return Math.ceil(room / perCard) + 1;
}

/**
 * The count of cards to put in a column of `length` cards whose scrolling list is `listRef`, and
 * the ref of the marker to place after them: seen by an observer, never measured in a render.
 */
export function useShownCards(length, listRef) {
  const [shown, setShown] = useState(FIRST_CARDS);
  const count = length <= FIRST_CARDS ? length : Math.min(length, shown);
  const endRef = useRef(null);
  const more = count < length;

  // Before the first paint: a column shorter than the room it may take gets the cards that fill it.
  const painted = useRef(false);
  useLayoutEffect(() => {
    const list = listRef.current;
    const end = endRef.current;
    // The list lies in its column, which may grow as tall as the wrap it lies in.
    const column = list?.parentElement;
    const wrap = column?.parentElement;
    if (painted.current || !more || !end || !wrap) return;
    const room = wrap.getBoundingClientRect().bottom - column.getBoundingClientRect().bottom;
    const first = list.firstElementChild.getBoundingClientRect().top;
    const perCard = (end.getBoundingClientRect().top - first) / count;
    if (room >= 1 && perCard > 0) setShown(count + Math.ceil(room / perCard));
  }, [more, count, listRef]);
  useEffect(() => afterNextPaint(() => {
    painted.current = true;
  }), []);

  useEffect(() => {
    const list = listRef.current;
    const end = endRef.current;
    if (!more || !list || !end) return undefined;
    // Without an observer nothing would bring the rest: every card goes in at once.
    if (typeof IntersectionObserver === 'undefined') {
      setShown(Infinity);
      return undefined;
    }
    const observer = new IntersectionObserver(
      (entries) => {
        const near = entries.find((entry) => entry.isIntersecting);
        if (near) {
          const added = cardsToAdd(near, list, count);
          setShown((current) => Math.max(current, count) + added);
        }
      },
      { root: list, rootMargin: MARGIN },
    );
    observer.observe(end);
    return () => observer.disconnect();
  }, [more, count, listRef]);

  return { count, endRef: more ? endRef : null };
}
