/** The pan and zoom of the graph drawing, written onto the zoom group without re-rendering. */
import { useCallback, useRef } from 'react';
import { fitTransform, labelOpacity, labelsShown, zoomTransform } from './graph-geometry.js';

/** How far one wheel step zooms, per pixel of scroll. */
const WHEEL_ZOOM_RATE = 0.0022;

function drawingSize(svg) {
  const rect = svg?.getBoundingClientRect();
  return rect ? { left: rect.left, top: rect.top, width: rect.width, height: rect.height } : { left: 0, top: 0, width: 0, height: 0 };
}

export function useGraphTransform(svgRef, zoomRef) {
  const transformRef = useRef({ x: 0, y: 0, k: 1 });
  // Until something places the view, the drawing's origin (where the layout gathers) sits in its middle.
  const placedRef = useRef(false);

  // What was last written on the zoom group: a changed label opacity or class restyles every
  // element of the drawing (the property is inherited), so they are written only when they change.
  const writtenRef = useRef({ group: null, opacity: null, hidden: null });

  const apply = useCallback(() => {
    const group = zoomRef.current;
    if (!group) return;
    const { x, y, k } = transformRef.current;
    group.setAttribute('transform', `translate(${x},${y}) scale(${k})`);
    const written = writtenRef.current;
    const opacity = labelOpacity(k);
    const hidden = !labelsShown(k);
    if (written.group !== group || written.opacity !== opacity) group.style.setProperty('--graph-label-opacity', opacity);
    if (written.group !== group || written.hidden !== hidden) group.classList.toggle('graph-labels-hidden', hidden);
    writtenRef.current = { group, opacity, hidden };
  }, [zoomRef]);

  const place = useCallback(
    (next) => {
      transformRef.current = next;
      placedRef.current = true;
      apply();
    },
    [apply],
  );

  /**
   * Called when the drawing appears: centres it the first time, else shows the kept transform.
   * Written once before the size is read, which lays the new drawing out: written after it, the
   * label opacity would have every element of the drawing styled a second time.
   */
  const show = useCallback(() => {
    apply();
    if (!placedRef.current) {
      const { width, height } = drawingSize(svgRef.current);
      if (width > 0 && height > 0) transformRef.current = { x: width / 2, y: height / 2, k: 1 };
    }
    apply();
  }, [apply, svgRef]);

  const fit = useCallback(
    (nodes) => {
      const { width, height } = drawingSize(svgRef.current);
      const next = fitTransform(nodes, width, height);
      if (next && Number.isFinite(next.k) && next.k > 0) place(next);
    },
    [place, svgRef],
  );

  const zoomBy = useCallback(
    (factor, point) => {
      const { width, height } = drawingSize(svgRef.current);
      const { x, y } = point ?? { x: width / 2, y: height / 2 };
      place(zoomTransform(transformRef.current, factor, x, y));
    },
    [place, svgRef],
  );

  const onWheel = useCallback(
    (event) => {
      event.preventDefault();
      const { left, top } = drawingSize(svgRef.current);
      zoomBy(Math.exp(-event.deltaY * WHEEL_ZOOM_RATE), { x: event.clientX - left, y: event.clientY - top });
    },
    [svgRef, zoomBy],
  );

  /** The drawing point under a pointer, in layout coordinates. */
  const toLayout = useCallback(
    (clientX, clientY) => {
      const { left, top } = drawingSize(svgRef.current);
      const { x, y, k } = transformRef.current;
      return { x: (clientX - left - x) / k, y: (clientY - top - y) / k };
    },
    [svgRef],
  );

  return { transformRef, place, show, fit, zoomBy, onWheel, toLayout };
}
