// The chevron in front of a toggle's title: opens and closes the toggle.
import { WidgetType } from '@codemirror/view';
import { documentPositionOf } from '../dom-position.js';
import { flipToggle } from './toggle-open-state.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const CHEVRON_PATH = 'm9 18 6-6-6-6';
export const FOLD_LABEL = 'Replier';
export const UNFOLD_LABEL = 'Déplier';

function chevronIcon() {
  const svg = document.createElementNS(SVG_NS, 'svg');
  const attributes = {
    width: '16',
    height: '16',
    viewBox: '0 0 24 24',
    fill: 'none',
    stroke: 'currentColor',
    'stroke-width': '2',
    'stroke-linecap': 'round',
    'stroke-linejoin': 'round',
    'aria-hidden': 'true',
  };
  for (const [name, value] of Object.entries(attributes)) svg.setAttribute(name, value);
  const path = document.createElementNS(SVG_NS, 'path');
  path.setAttribute('d', CHEVRON_PATH);
  svg.appendChild(path);
  return svg;
}

function headLineStart(view, chevron, fallback) {
  const pos = documentPositionOf(view, chevron);
  return pos < 0 ? fallback : view.state.doc.lineAt(pos).from;
}

/**
 * The chevron of the toggle whose head line started at `pos` when it was made; a kept chevron
 * may have moved with the text, so a press reads its head line again.
 */
export class ToggleChevronWidget extends WidgetType {
  constructor(open, pos) {
    super();
    this.open = open;
    this.pos = pos;
  }

  eq(other) {
    return other instanceof ToggleChevronWidget && other.open === this.open && other.pos === this.pos;
  }

  toDOM(view) {
    const chevron = document.createElement('span');
    chevron.className = this.open ? 'cm-lp-toggle-chevron is-open' : 'cm-lp-toggle-chevron';
    chevron.setAttribute('role', 'button');
    chevron.setAttribute('aria-label', this.open ? FOLD_LABEL : UNFOLD_LABEL);
    chevron.setAttribute('aria-expanded', String(this.open));
    chevron.appendChild(chevronIcon());
    chevron.addEventListener('mousedown', (event) => {
      event.preventDefault();
      event.stopPropagation();
      view.dispatch({ effects: flipToggle.of(headLineStart(view, chevron, this.pos)) });
    });
    return chevron;
  }

  ignoreEvent() {
    return true;
  }
}
