import { createElement } from 'react';

export const DEFAULT_ICON_SIZE = 16;
const LARGE_ICON_SIZE = 24;
const LARGE_ICON_STROKE = 1.6;
const SMALL_ICON_STROKE = 1.8;

/** Stroke width for an icon drawn at `size` px: thinner from 24 px up. */
export function iconStroke(size) {
  return size >= LARGE_ICON_SIZE ? LARGE_ICON_STROKE : SMALL_ICON_STROKE;
}

function squareSize(width, height) {
  const size = Number(width ?? height ?? DEFAULT_ICON_SIZE);
  return Number.isFinite(size) && size > 0 ? size : DEFAULT_ICON_SIZE;
}

/**
 * Turns a lucide icon into an interface icon: square (`width`, else `height`,
 * else 16 px), stroked by size, optionally `filled`, hidden from assistive
 * technology; any other prop is passed on last so that it wins.
 */
export function wrapIcon(Glyph) {
  function WrappedIcon({ width, height, filled = false, ...rest }) {
    const size = squareSize(width, height);
    return createElement(Glyph, {
      size,
      strokeWidth: iconStroke(size),
      color: 'currentColor',
      fill: filled ? 'currentColor' : 'none',
      'aria-hidden': true,
      ...rest,
    });
  }
  WrappedIcon.displayName = `${Glyph.displayName || 'Lucide'}Icon`;
  return WrappedIcon;
}
