/** The board's indicator strip: card counts by state, cards per column and progress. */
import { memo, useMemo } from 'react';
import { boardColour } from '../../workspace/boards/boards.js';
import { CalendarIcon, CheckIcon, ClockIcon, KanbanIcon } from '../../ui/icons.jsx';
import { BarChart } from '../widgets/BarChart.jsx';
import { ProgressBar } from '../widgets/ProgressBar.jsx';
import { StatTile } from '../widgets/StatTile.jsx';
import { cardStats } from './board-stats.js';
import { todayYmd } from './card-dates.js';
import { useShownAfterPaint } from './shown-after-paint.js';

// Per column copy, for the day it was counted on: an unchanged column keeps its copy of the board.
const countedColumns = new WeakMap();

/** `cardStats` of a column's cards, counted again only when the column or the day changed. */
function columnCardStats(column, today) {
  const counted = countedColumns.get(column);
  if (counted?.today === today) return counted.stats;
  const stats = cardStats(column.cards, today);
  countedColumns.set(column, { today, stats });
  return stats;
}

/** The statistics of the board's cards, summed over its columns. */
function boardStats(columns, today) {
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

// Built once: React skips an element it is given again, so the icon is not drawn again with its tile.
const TILE_ICONS = {
  cards: <KanbanIcon />,
  done: <CheckIcon />,
  active: <ClockIcon />,
  overdue: <CalendarIcon />,
  soon: <ClockIcon />,
};

/** The tiles, drawn again only when a count changed (not on most card edits, nor on a move). */
const StatTiles = memo(function StatTiles({ total, done, active, overdue, soon }) {
  return (
    <div className="kpi-tiles">
      <StatTile label="Cartes" value={total} tone="neutral" icon={TILE_ICONS.cards} />
      <StatTile label="Terminées" value={done} tone="ok" icon={TILE_ICONS.done} />
      <StatTile label="En cours" value={active} tone="accent" icon={TILE_ICONS.active} />
      <StatTile label="En retard" value={overdue} tone={overdue > 0 ? 'danger' : 'neutral'} icon={TILE_ICONS.overdue} />
      <StatTile label="Bientôt" value={soon} tone={soon > 0 ? 'warn' : 'neutral'} icon={TILE_ICONS.soon} pulse={soon > 0} />
    </div>
  );
});

const Progress = memo(ProgressBar);

/** The strip, drawn again only once a change is shown (not in the render that waits for the frame). */
const StatsStrip = memo(function StatsStrip({ stats, bars }) {
  return (
    <section className="kanban-kpi" aria-label="Indicateurs">
      <StatTiles {...stats} />
      <div className="kpi-charts">
        <div className="kpi-card">
          <div className="kpi-card-title">Cartes par colonne</div>
          <ColumnBars items={bars} />
        </div>
        <div className="kpi-card">
          <div className="kpi-card-title">Avancement</div>
          <Progress done={stats.done} total={stats.total} />
        </div>
      </div>
    </section>
  );
});

/** Drawn after the frame that shows a change of the board, so that a drop or an edit is painted at once. */
export function KanbanIndicators({ board }) {
  const shown = useShownAfterPaint(board);
  const today = todayYmd();
  // Counted again only for a board shown anew or another day, not in the render that only waits for the frame.
  const { stats, bars } = useMemo(
    () => ({
      stats: boardStats(shown.columns, today),
      bars: shown.columns.map((column) => ({ label: column.title, value: column.cards.length, color: boardColour(column.color) })),
    }),
    [shown, today],
  );
  return <StatsStrip stats={stats} bars={bars} />;
}
