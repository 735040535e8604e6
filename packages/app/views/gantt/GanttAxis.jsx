/** The timeline's first row: one cell per day, weekends and today marked, month names. */
import { memo } from 'react';
import { addDays, formatShortMonth, parseYmd } from '../kanban/card-dates.js';
import { GANTT_DAY_WIDTH, GANTT_LABEL_WIDTH } from './gantt-model.js';

export const GanttAxis = memo(function GanttAxis({ first, days, today }) {
  const cells = [];
  for (let i = 0; i < days; i += 1) {
    const ymd = addDays(first, i);
    const date = parseYmd(ymd);
    const weekday = date ? date.getDay() : 1;
    const dayOfMonth = date ? date.getDate() : 0;
    const classes = ['gantt-day', weekday === 0 || weekday === 6 ? 'weekend' : '', ymd === today ? 'today' : ''].filter(Boolean).join(' ');
    cells.push(
      <div key={ymd} className={classes} style={{ width: GANTT_DAY_WIDTH }}>
        {(i === 0 || dayOfMonth === 1) && <span className="gantt-month">{formatShortMonth(ymd)}</span>}
        <span className="gantt-daynum">{dayOfMonth}</span>
      </div>,
    );
  }
  return (
    <div className="gantt-row gantt-axis">
      <div className="gantt-label" style={{ width: GANTT_LABEL_WIDTH }} />
      <div className="gantt-track" style={{ width: days * GANTT_DAY_WIDTH }}>
        {cells}
      </div>
    </div>
  );
});
