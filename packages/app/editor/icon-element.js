// Lucide icons drawn as DOM elements, for the editor's own widgets outside React.
import { createElement } from 'lucide';

/** An SVG element of a lucide icon at a size and stroke width, hidden from assistive technology. */
export function iconElement(iconNode, size, strokeWidth) {
  return createElement(iconNode, {
    width: size,
    height: size,
    'stroke-width': strokeWidth,
    'aria-hidden': 'true',
    focusable: 'false',
  });
}
