/** Geometry of the rubber-band selection in the tree's content coordinates. */

/** Distance in px the pointer must move before a press on empty space becomes a marquee. */
export const MARQUEE_THRESHOLD_PX = 4;

/** Whether the pointer has gone far enough from the start (straight-line distance). */
export function marqueeStarted(start, point) {
  return Math.hypot(point.x - start.x, point.y - start.y) >= MARQUEE_THRESHOLD_PX;
}

/** The rectangle { left, top, width, height } between two points. */
export function marqueeRect(start, point) {
  return {
    left: Math.min(start.x, point.x),
    top: Math.min(start.y, point.y),
    width: Math.abs(point.x - start.x),
    height: Math.abs(point.y - start.y),
  };
}

/** Whether two rectangles overlap strictly on both axes (touching edges do not). */
export function rectsOverlap(a, b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

/** The base keys plus those of every row `{ key, rect }` that the rectangle overlaps. */
export function marqueeSelection(base, rows, rect) {
  const next = new Set(base);
  for (const row of rows) if (rectsOverlap(rect, row.rect)) next.add(row.key);
  return next;
}
