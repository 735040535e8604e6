import { useEffect, useLayoutEffect } from 'react';

// A wheel step given in lines or pages, turned into pixels.
const LINE_PX = 16;

function wheelPixels(event, strip) {
  const delta = Math.abs(event.deltaX) > Math.abs(event.deltaY) ? event.deltaX : event.deltaY;
  if (event.deltaMode === 1) return delta * LINE_PX;
  if (event.deltaMode === 2) return delta * strip.clientWidth;
  return delta;
}

/** Scrolls the strip the least so that the item lies inside it, with the element after it when asked. */
export function revealInStrip(strip, item, withNext = false) {
  const box = strip.getBoundingClientRect();
  const start = item.getBoundingClientRect();
  const after = withNext ? item.nextElementSibling?.getBoundingClientRect() : null;
  const left = start.left;
  const right = Math.max(start.right, after?.right ?? start.right);
  if (left < box.left) strip.scrollLeft -= box.left - left;
  else if (right > box.right) strip.scrollLeft += Math.min(right - box.right, left - box.left);
}

/**
 * Makes a horizontal strip of the element of `ref` usable when its items do not fit: a vertical
 * wheel scrolls it sideways, and the item at `activeIndex` is scrolled into view whenever it, the
 * number of items or `activeLabel` (the active item's text, which sets its width) changes.
 */
export function useStripScroll(ref, activeIndex, itemCount, activeLabel) {
  useEffect(() => {
    const strip = ref.current;
    if (!strip) return undefined;
    const onWheel = (event) => {
      if (event.ctrlKey || strip.scrollWidth <= strip.clientWidth) return;
      const step = wheelPixels(event, strip);
      if (step === 0) return;
      event.preventDefault();
      strip.scrollLeft += step;
    };
    // Not passive: the page must not also scroll under the pointer.
    strip.addEventListener('wheel', onWheel, { passive: false });
    return () => strip.removeEventListener('wheel', onWheel);
  }, [ref]);

  useLayoutEffect(() => {
    const strip = ref.current;
    const item = strip?.children[activeIndex];
    if (item) revealInStrip(strip, item, activeIndex === itemCount - 1);
  }, [ref, activeIndex, itemCount, activeLabel]);
}
