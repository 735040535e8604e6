/** Horizontal bars, one row per item, scaled to the largest value. */
import { memo } from 'react';
import { oneLineClass } from '../../ui/text-fit.js';
import { chartColour, chartLabel, chartValue, percentWidth } from './chart-values.js';

/** The bar colour when an item gives none. */
const DEFAULT_BAR_COLOUR = 'var(--accent)';
// The label's font size and the width of its grid column, in px.
const LABEL_FONT = 12;
const LABEL_WIDTH = 90;

/** One row, drawn again only when its label, value, width or colour changed (a moved card changes two rows of many). */
const BarRow = memo(function BarRow({ label, value, width, colour }) {
  return (
    <div className="barchart-row" title={`${label} : ${value}`}>
      <span className={oneLineClass('barchart-label', label, LABEL_FONT, LABEL_WIDTH)} title={label}>
        {label}
      </span>
      <div className="barchart-track">
        <div className="barchart-bar" style={{ width, background: colour }} />
      </div>
      <span className="barchart-val">{value}</span>
    </div>
  );
});

export function BarChart({ items }) {
  if (!Array.isArray(items) || items.length === 0) return <div className="chart-empty">Aucune donnée</div>;
  const scale = Math.max(1, ...items.map((item) => chartValue(item?.value)));
  return (
    <div className="barchart">
      {items.map((item, index) => {
        const value = chartValue(item?.value);
        return (
          <BarRow
            key={index}
            label={chartLabel(item?.label)}
            value={value}
            width={percentWidth(value, scale)}
            colour={chartColour(item?.color, DEFAULT_BAR_COLOUR)}
          />
        );
      })}
    </div>
  );
}
