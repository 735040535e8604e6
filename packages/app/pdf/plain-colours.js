/**
 * Colours of the off-screen document rewritten as plain sRGB: html2canvas throws on the colour
 * functions (oklch, color-mix and the like) that the application's stylesheet may still compute.
 */

const COLOUR_PROPERTIES = Object.freeze([
  'color',
  'background-color',
  'border-top-color',
  'border-right-color',
  'border-bottom-color',
  'border-left-color',
  'outline-color',
  'text-decoration-color',
  'column-rule-color',
  'caret-color',
  'fill',
  'stroke',
]);
// Values that hold colours among other things; dropped rather than converted.
const DECORATION_PROPERTIES = Object.freeze(['box-shadow', 'text-shadow', 'background-image']);
const COLOUR_FUNCTION = /\b(?:oklch|oklab|lab|lch|hwb|color|color-mix)\(/i;

/** Whether a computed value holds a colour the rasteriser cannot read. */
export function needsPlainColour(value) {
  return COLOUR_FUNCTION.test(String(value ?? ''));
}

/** A colour converter through a one-pixel canvas; null without a 2D context. */
function colourProbe() {
  const canvas = document.createElement('canvas');
  canvas.width = 1;
  canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return null;
  const cache = new Map();
  return (value) => {
    let rgb = cache.get(value);
    if (rgb === undefined) {
      context.clearRect(0, 0, 1, 1);
      context.fillStyle = '#000000';
      context.fillStyle = value;
      context.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
      rgb = a === 255 ? `rgb(${r}, ${g}, ${b})` : `rgba(${r}, ${g}, ${b}, ${Math.round((a / 255) * 1000) / 1000})`;
      cache.set(value, rgb);
    }
    return rgb;
  };
}

/** Rewrites inline, on the document and every element in it, each colour that is not plain sRGB. */
export function normaliseColours(doc) {
  const toRgb = colourProbe();
  for (const element of [doc, ...doc.querySelectorAll('*')]) {
    const style = getComputedStyle(element);
    for (const property of COLOUR_PROPERTIES) {
      const value = style.getPropertyValue(property);
      if (needsPlainColour(value)) element.style.setProperty(property, toRgb ? toRgb(value) : 'rgb(0, 0, 0)', 'important');
    }
    for (const property of DECORATION_PROPERTIES) {
      if (needsPlainColour(style.getPropertyValue(property))) element.style.setProperty(property, 'none', 'important');
    }
  }
}
