/** A bar filled to the share of done over total, with its counts and percentage. */
import { chartValue } from './chart-values.js';

export function ProgressBar({ done, total }) {
  const finished = chartValue(done);
  const all = chartValue(total);
  const percent = all > 0 ? Math.round((finished / all) * 100) : 0;
  return (
    <div className="progressbar">
      <div className="progressbar-track">
        <div className="progressbar-fill tone-ok" style={{ width: `${Math.min(100, percent)}%` }} />
      </div>
      <span className="progressbar-cap">
        {finished}/{all} · {percent}%
      </span>
    </div>
  );
}
