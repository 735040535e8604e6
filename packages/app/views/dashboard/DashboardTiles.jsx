/** The five count tiles of the home dashboard. */
import { CalendarIcon, CheckIcon, ClockIcon, FileTextIcon, KanbanIcon } from '../../ui/icons.jsx';
import { StatTile } from '../widgets/StatTile.jsx';

export function DashboardTiles({ noteCount, boardCount, stats }) {
  return (
    <section className="dashboard-tiles">
      <StatTile label="Notes" value={noteCount} tone="accent" icon={<FileTextIcon />} />
      <StatTile label="Tableaux" value={boardCount} icon={<KanbanIcon />} />
      <StatTile label="Cartes terminées" value={`${stats.done}/${stats.total}`} tone="ok" icon={<CheckIcon />} />
      <StatTile label="En retard" value={stats.overdue} tone={stats.overdue > 0 ? 'danger' : 'neutral'} icon={<CalendarIcon />} />
      <StatTile
        label="Échéance proche"
        value={stats.soon}
        tone={stats.soon > 0 ? 'warn' : 'neutral'}
        pulse={stats.soon > 0}
        icon={<ClockIcon />}
      />
    </section>
  );
}
