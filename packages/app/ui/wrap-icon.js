import { createElement, useRef } from 'react';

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

const propName = (name) =>
  name === 'class' ? 'className' : /^(aria|data)-/.test(name) ? name : name.replace(/-([a-z])/g, (_, letter) => letter.toUpperCase());

/** The React element of `node` as it is in the page: its attributes in their order, then its children. */
function elementOf(node, key) {
  const props = { key };
  for (const { name, value } of node.attributes) props[propName(name)] = value;
  return createElement(node.localName, props, ...[...node.children].map((child, index) => elementOf(child, index)));
}

/**
 * Turns a lucide icon into an interface icon: square (`width`, else `height`,
 * else 16 px), stroked by size, optionally `filled`, hidden from assistive
 * technology; any other prop is passed on last so that it wins.
 *
 * Lucide builds an icon's attributes and children through React at every mount, which a view of
 * many icons (a board's cards) pays for each one. The first icon drawn at a size and fill is read
 * back from the page into one element, which the next ones without other props are drawn from.
 */
export function wrapIcon(Glyph) {
  const copies = new Map();
  const keepers = new Map();
  const keeper = (key) => {
    if (!keepers.has(key)) {
      keepers.set(key, (node) => {
        if (node && !copies.has(key)) copies.set(key, elementOf(node, key));
      });
    }
    return keepers.get(key);
  };
  function WrappedIcon({ width, height, filled = false, ...rest }) {
    const size = squareSize(width, height);
    const key = Object.keys(rest).length > 0 ? null : `${size} ${filled}`;
    // Chosen at mount (and when the size or fill changes), so that an icon keeps its own node.
    const drawn = useRef(null);
    if (drawn.current?.key !== key) drawn.current = { key, copy: key === null ? undefined : copies.get(key) };
    if (drawn.current.copy) return drawn.current.copy;
    return createElement(Glyph, {
      key,
      size,
      strokeWidth: iconStroke(size),
      color: 'currentColor',
      fill: filled ? 'currentColor' : 'none',
      'aria-hidden': true,
      ...rest,
      ref: key === null ? undefined : keeper(key),
    });
  }
  WrappedIcon.displayName = `${Glyph.displayName || 'Lucide'}Icon`;
  return WrappedIcon;
}
