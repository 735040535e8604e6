/** The board's indicator strip: card counts by state, cards per column and progress. */
import { memo } from 'react';
import { boardColour } from '../../workspace/boards.js';
import { CalendarIcon, CheckIcon, ClockIcon, KanbanIcon } from '../../ui/icons.jsx';
import { BarChart } from '../widgets/BarChart.jsx';
import { ProgressBar } from '../widgets/ProgressBar.jsx';
import { StatTile } from '../widgets/StatTile.jsx';
import { cardStats } from './board-stats.js';
import { todayYmd } from './card-dates.js';

// Per column copy, for the day it was counted on: an unchanged column keeps its copy of the board.
const countedColumns = new WeakMap();

/** `cardStats` of a column's cards, counted again only when the column or the day changed. */
function columnCardStats(column, today) {
  const counted = countedColumns.get(column);
  if (counted?.today === today) return counted.stats;
  const stats = cardStats(column.cards);
  countedColumns.set(column, { today, stats });
  return stats;
}

/** The statistics of the board's cards, summed over its columns. */
function boardStats(columns) {
  const today = todayYmd();
  const total = { total: 0, done: 0, overdue: 0, soon: 0, active: 0 };
  for (const column of columns) {
    const stats = columnCardStats(column, today);
    for (const key of Object.keys(total)) total[key] += stats[key];
  }
  return total;
}

const sameBars = (a, b) =>
  a.length === b.length && a.every((bar, i) => bar.label === b[i].label && bar.value === b[i].value && bar.color === b[i].color);

/** The bars of cards per column, drawn again only when a title, count or colour changed (not on a card edit). */
const ColumnBars = memo(BarChart, (before, after) => sameBars(before.items, after.items));

export function KanbanIndicators({ board }) {
  const stats = boardStats(board.columns);
  const bars = board.columns.map((column) => ({ label: column.title, value: column.cards.length, color: boardColour(column.color) }));
  return (
    <section className="kanban-kpi" aria-label="Indicateurs">
      <div className="kpi-tiles">
        <StatTile label="Cartes" value={stats.total} tone="neutral" icon={<KanbanIcon />} />
        <StatTile label="Terminées" value={stats.done} tone="ok" icon={<CheckIcon />} />
        <StatTile label="En cours" value={stats.active} tone="accent" icon={<ClockIcon />} />
        <StatTile label="En retard" value={stats.overdue} tone={stats.overdue > 0 ? 'danger' : 'neutral'} icon={<CalendarIcon />} />
        <StatTile label="Bientôt" value={stats.soon} tone={stats.soon > 0 ? 'warn' : 'neutral'} icon={<ClockIcon />} pulse={stats.soon > 0} />
      </div>
      <div className="kpi-charts">
        <div className="kpi-card">
          <div className="kpi-card-title">Cartes par colonne</div>
          <ColumnBars items={bars} />
        </div>
        <div className="kpi-card">
          <div className="kpi-card-title">Avancement</div>
          <ProgressBar done={stats.done} total={stats.total} />
        </div>
      </div>
    </section>
  );
}
