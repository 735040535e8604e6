/** The rubber-band selection drawn by pressing on the tree's empty space and dragging. */
import { useEffect, useRef, useState } from 'react';
import { marqueeRect, marqueeSelection, marqueeStarted } from './marquee.js';

// A press on any of these is not on empty space.
const NOT_EMPTY_SPACE = '.tree-item, button, input, textarea, select, a, [contenteditable="true"], .selection-bar';

function contentPoint(container, event) {
  const box = container.getBoundingClientRect();
  return { x: event.clientX - box.left + container.scrollLeft, y: event.clientY - box.top + container.scrollTop };
}

/** The boxes of the rendered rows, and of those a window of rows stands in for. */
function rowRects(container, viewport) {
  const box = container.getBoundingClientRect();
  const rendered = Array.from(container.querySelectorAll('[data-selkey]'), (row) => {
    const r = row.getBoundingClientRect();
    return {
      key: row.getAttribute('data-selkey'),
      rect: { left: r.left - box.left + container.scrollLeft, top: r.top - box.top + container.scrollTop, width: r.width, height: r.height },
    };
  });
  return viewport ? rendered.concat(viewport.unrenderedRows(box)) : rendered;
}

/**
 * { rect, onPointerDown }: the rectangle to draw (content coordinates of `containerRef`) and the
 * handler to put on the container. With Cmd or Ctrl held the marquee adds to the selection.
 * `viewport` (optional) gives the rows of the tree that are not rendered.
 */
export function useMarquee(containerRef, { getSelection, setSelection, clear }, viewport = null) {
  const [rect, setRect] = useState(null);
  const drag = useRef(null);
  const handlers = useRef(null);
  handlers.current = { setSelection, clear, viewport };

  const onPointerDown = (event) => {
    const container = containerRef.current;
    if (event.button !== 0 || !container || event.target.closest(NOT_EMPTY_SPACE)) return;
    const additive = event.metaKey || event.ctrlKey;
    drag.current = { start: contentPoint(container, event), base: additive ? getSelection() : new Set(), additive, moved: false };
  };

  useEffect(() => {
    const onMove = (event) => {
      const current = drag.current;
      const container = containerRef.current;
      if (!current || !container) return;
      const point = contentPoint(container, event);
      if (!current.moved && !marqueeStarted(current.start, point)) return;
      current.moved = true;
      event.preventDefault();
      const next = marqueeRect(current.start, point);
      setRect(next);
      handlers.current.setSelection(marqueeSelection(current.base, rowRects(container, handlers.current.viewport), next));
    };
    const onUp = () => {
      const current = drag.current;
      if (!current) return;
      drag.current = null;
      setRect(null);
      if (!current.moved && !current.additive) handlers.current.clear();
    };
    window.addEventListener('pointermove', onMove);
    window.addEventListener('pointerup', onUp);
    window.addEventListener('pointercancel', onUp);
    return () => {
      window.removeEventListener('pointermove', onMove);
      window.removeEventListener('pointerup', onUp);
      window.removeEventListener('pointercancel', onUp);
    };
  }, [containerRef]);

  return { rect, onPointerDown };
}
