/** Sizes and view transforms of the note graph: node radius, fit, zoom and label fading. */

export const MIN_ZOOM = 0.08;
export const MAX_ZOOM = 5;
const FIT_MARGIN = 60;
const FIT_FILL = 0.92;
const FIT_MAX_ZOOM = 2;

/** A node's radius in px: 6 plus 1.6 per link, at most 20. */
export function graphNodeRadius(links) {
  const count = Number.isFinite(links) && links > 0 ? links : 0;
  return 6 + Math.min(count * 1.6, 14);
}

const coord = (value) => (Number.isFinite(value) ? value : 0);

/** The transform that shows every node inside a drawing of `width` × `height`; null without nodes. */
export function fitTransform(nodes, width, height) {
  if (nodes.length === 0) return null;
  let minX = Infinity;
  let maxX = -Infinity;
  let minY = Infinity;
  let maxY = -Infinity;
  for (const node of nodes) {
    const x = coord(node.x);
    const y = coord(node.y);
    if (x < minX) minX = x;
    if (x > maxX) maxX = x;
    if (y < minY) minY = y;
    if (y > maxY) maxY = y;
  }
  minX -= FIT_MARGIN;
  maxX += FIT_MARGIN;
  minY -= FIT_MARGIN;
  maxY += FIT_MARGIN;
  const k = Math.min(FIT_MAX_ZOOM, FIT_FILL * Math.min(width / (maxX - minX), height / (maxY - minY)));
  return { x: width / 2 - (k * (minX + maxX)) / 2, y: height / 2 - (k * (minY + maxY)) / 2, k };
}

/** The transform zoomed by `factor` about the drawing point (px, py), the zoom held within its bounds. */
export function zoomTransform(transform, factor, px, py) {
  const k = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, transform.k * factor));
  const scale = k / transform.k;
  return { x: px - (px - transform.x) * scale, y: py - (py - transform.y) * scale, k };
}

/** Whether the labels are drawn at all at zoom `k`: not once fully faded, so they cost nothing then. */
export function labelsShown(k) {
  return labelOpacity(k) !== '0.00';
}

/**
 * A coordinate to a tenth of a px (plenty), as text: "12.3", "-0.4", "7"; a missing one is "0".
 * Written from whole numbers, as turning a fraction into text is several times slower.
 */
export function tenthText(value) {
  if (!Number.isFinite(value)) return '0';
  const tenths = Math.round(value * 10);
  const digit = tenths % 10;
  if (digit === 0) return String(tenths / 10);
  const whole = (tenths - digit) / 10;
  if (tenths > 0) return `${whole}.${digit}`;
  return `${whole === 0 ? '-0' : whole}.${-digit}`;
}

/** The path data drawing every link as a segment between its two nodes. */
export function linksPath(links) {
  let d = '';
  for (const { source, target } of links) {
    d += 'M' + tenthText(source.x) + ' ' + tenthText(source.y) + 'L' + tenthText(target.x) + ' ' + tenthText(target.y);
  }
  return d;
}

/** The labels' opacity at zoom `k`, as written to the style: hidden up to 0.35, full from 0.8. */
export function labelOpacity(k) {
  return Math.min(1, Math.max(0, (k - 0.35) / 0.45)).toFixed(2);
}
