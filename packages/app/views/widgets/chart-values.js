/** What the chart widgets may draw: counts that are finite and not negative, texts, and colours of the palette. */

/** A value as a count a chart can draw; anything else is 0. */
export function chartValue(value) {
  return Number.isFinite(value) && value > 0 ? value : 0;
}

/** A label as text; anything but a string or a number shows nothing. */
export function chartLabel(label) {
  return typeof label === 'string' || typeof label === 'number' ? String(label) : '';
}

// A hex colour, a design token or "transparent": never a url() or anything else a style could load.
const SAFE_COLOUR_RE = /^(?:#[0-9a-f]{3,8}|var\(--[a-z0-9-]+\)|transparent)$/i;

/** A colour a chart may paint with, or the fallback. */
export function chartColour(colour, fallback) {
  return typeof colour === 'string' && SAFE_COLOUR_RE.test(colour) ? colour : fallback;
}

/** A share of a whole as a CSS percentage, at most the whole. */
export function percentWidth(part, whole) {
  return `${whole > 0 ? Math.min(100, (part / whole) * 100) : 0}%`;
}
