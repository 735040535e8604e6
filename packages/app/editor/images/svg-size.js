// The size an SVG file gives itself, read from its root element's own attributes: browsers give an
// SVG without width and height a size of their own (150 × 150 px, or 10 × 10 px).

/** The type of an SVG file. */
export const SVG_TYPE = 'image/svg+xml';
/** Stands in for a side the image does not give. */
export const MISSING_SIDE = 512;

// Pixels per unit of the absolute lengths, and of "em" at the default font size.
const PIXELS_PER_UNIT = Object.freeze({ '': 1, px: 1, in: 96, cm: 96 / 2.54, mm: 96 / 25.4, q: 96 / 101.6, pt: 96 / 72, pc: 16, em: 16 });
const LENGTH_RE = /^([+-]?(?:\d+\.?\d*|\.\d+)(?:e[+-]?\d+)?)([a-z]*)$/i;
const VIEW_BOX_SEPARATOR_RE = /[\s,]+/;

/** The pixels of an SVG length attribute, or null when it gives no positive absolute size (a percentage, say). */
function lengthInPixels(value) {
  const match = LENGTH_RE.exec(String(value ?? '').trim());
  if (!match) return null;
  const perUnit = PIXELS_PER_UNIT[match[2].toLowerCase()];
  const pixels = Number(match[1]) * perUnit;
  return perUnit && Number.isFinite(pixels) && pixels > 0 ? pixels : null;
}

/** The width over height of a viewBox attribute, or null when it is not four numbers with a positive size. */
function viewBoxRatio(value) {
  const parts = String(value ?? '').trim().split(VIEW_BOX_SEPARATOR_RE).map(Number);
  if (parts.length !== 4 || !parts.every(Number.isFinite)) return null;
  const [, , width, height] = parts;
  return width > 0 && height > 0 ? width / height : null;
}

/** The root `svg` element of an SVG text, or null when the text does not parse as one. */
function svgRoot(text) {
  let doc;
  try {
    doc = new DOMParser().parseFromString(text, SVG_TYPE);
  } catch {
    return null;
  }
  const root = doc?.documentElement;
  if (!root || root.localName !== 'svg' || doc.getElementsByTagName('parsererror').length > 0) return null;
  return root;
}

/**
 * The width and height in pixels that an SVG text gives itself: its root's width and height,
 * a missing one following from the other through the viewBox's proportions, and 512 for a side
 * that is still not given.
 */
export function svgSize(text) {
  const root = svgRoot(String(text ?? ''));
  let width = root && lengthInPixels(root.getAttribute('width'));
  let height = root && lengthInPixels(root.getAttribute('height'));
  const ratio = root && viewBoxRatio(root.getAttribute('viewBox'));
  if (ratio && width && !height) height = width / ratio;
  if (ratio && height && !width) width = height * ratio;
  return { width: width || MISSING_SIDE, height: height || MISSING_SIDE };
}
