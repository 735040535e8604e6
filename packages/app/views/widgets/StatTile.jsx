/** A tile with an icon, a label and a large value, coloured by its tone. */
import { chartLabel } from './chart-values.js';

const TONES = new Set(['neutral', 'ok', 'accent', 'danger', 'warn']);

export function StatTile({ label, value, tone = 'neutral', icon, pulse = false }) {
  return (
    <div className={`stat-tile tone-${TONES.has(tone) ? tone : 'neutral'}${pulse ? ' pulse' : ''}`}>
      <div className="stat-tile-top">
        {icon}
        <span className="stat-tile-label">{chartLabel(label)}</span>
      </div>
      <div className="stat-tile-value">{chartLabel(value)}</div>
    </div>
  );
}
