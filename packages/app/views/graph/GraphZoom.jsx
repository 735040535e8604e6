/** The zoom buttons over the graph drawing. */
import { MinusIcon, PlusIcon, TargetIcon } from '../../ui/icons.jsx';

/** How much one button press zooms. */
export const ZOOM_STEP = 1.35;

export function GraphZoom({ onZoom, onFit }) {
  return (
    <div className="graph-zoom" role="group" aria-label="Zoom">
      <button type="button" className="icon-btn" title="Zoomer" aria-label="Zoomer" onClick={() => onZoom(ZOOM_STEP)}>
        <PlusIcon />
      </button>
      <button type="button" className="icon-btn" title="Dézoomer" aria-label="Dézoomer" onClick={() => onZoom(1 / ZOOM_STEP)}>
        <MinusIcon />
      </button>
      <button type="button" className="icon-btn" title="Recadrer le graphe" aria-label="Recadrer" onClick={onFit}>
        <TargetIcon />
      </button>
    </div>
  );
}
