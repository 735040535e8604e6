/** One track split into segments by value, with a legend of every segment. */
import { chartColour, chartLabel, chartValue, percentWidth } from './chart-values.js';

const NO_COLOUR = 'transparent';

export function StackedBar({ segments }) {
  const list = (Array.isArray(segments) ? segments : []).map((segment) => ({
    label: chartLabel(segment?.label),
    value: chartValue(segment?.value),
    color: chartColour(segment?.color, NO_COLOUR),
  }));
  const sum = list.reduce((total, segment) => total + segment.value, 0);
  return (
    <div className="stacked">
      <div className="stacked-track">
        {sum === 0 ? (
          <div className="stacked-empty" />
        ) : (
          list.map((segment, index) =>
            segment.value > 0 ? (
              <div
                key={index}
                className="stacked-seg"
                style={{ width: percentWidth(segment.value, sum), background: segment.color }}
                title={`${segment.label} : ${segment.value}`}
              />
            ) : null,
          )
        )}
      </div>
      <div className="stacked-legend">
        {list.map((segment, index) => (
          <span key={index} className="stacked-legend-item">
            <span className="stacked-dot" style={{ background: segment.color }} /> {segment.label} <em>{segment.value}</em>
          </span>
        ))}
      </div>
    </div>
  );
}
