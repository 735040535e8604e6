// Accueil: the greeting, quick actions, counts and the four cards of what is going on.
import { listBoards, useBoardsVersion } from '../../workspace/boards/boards.js';
import { useWorkspaceVersion } from '../../workspace/changes/hooks.js';
import { useDisplayName } from '../../workspace/account/identity.js';
import { noteExcerpt } from '../../workspace/search/note-facts.js';
import { ClockIcon, GanttIcon, KanbanIcon, PlusIcon } from '../../ui/icons.jsx';
import { BarChart } from '../widgets/BarChart.jsx';
import { StackedBar } from '../widgets/StackedBar.jsx';
import { globalCardStats, upcomingCards } from '../kanban/board-stats.js';
import { DashboardCard, DashboardEmpty } from './DashboardCard.jsx';
import { DashboardTiles } from './DashboardTiles.jsx';
import { RecentNotes } from './RecentNotes.jsx';
import { UpcomingCards } from './UpcomingCards.jsx';
import { activityItems, distributionSegments, greetingFor, liveNotes, recentNotes } from './dashboard-data.js';

const UPCOMING_SHOWN = 6;

/** The view "home": reads the workspace and the boards, and acts only through the frame's callbacks. */
export function Dashboard({ onOpenNote, onNewNote, onGoto }) {
  useWorkspaceVersion();
  useBoardsVersion();
  const name = useDisplayName();
  const notes = liveNotes();
  const stats = globalCardStats();
  return (
    <main className="main dashboard-view">
      <div className="dashboard-inner">
        <header className="dashboard-head">
          <h1>
            {greetingFor(new Date().getHours())}, {name}
          </h1>
          <div className="dashboard-quick">
            <button type="button" className="primary-btn" onClick={() => onNewNote()}>
              <PlusIcon /> Nouvelle note
            </button>
            <button type="button" className="ghost-btn" onClick={() => onGoto('kanban')}>
              <KanbanIcon /> Kanban
            </button>
            <button type="button" className="ghost-btn" onClick={() => onGoto('gantt')}>
              <GanttIcon /> Gantt
            </button>
          </div>
        </header>
        <DashboardTiles noteCount={notes.length} boardCount={listBoards().length} stats={stats} />
        <div className="dashboard-grid">
          <UpcomingCards refs={upcomingCards(UPCOMING_SHOWN)} onGoto={onGoto} />
          <DashboardCard icon={<KanbanIcon />} title="Répartition des cartes">
            {stats.total === 0 ? (
              <DashboardEmpty>Aucune carte pour l&apos;instant.</DashboardEmpty>
            ) : (
              <StackedBar segments={distributionSegments(stats)} />
            )}
          </DashboardCard>
          <DashboardCard icon={<ClockIcon />} title="Activité (7 jours)">
            <BarChart items={activityItems(notes)} />
          </DashboardCard>
          <RecentNotes notes={recentNotes(notes, noteExcerpt)} onOpenNote={onOpenNote} />
        </div>
      </div>
    </main>
  );
}
