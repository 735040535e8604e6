/** The dashboard's list of the next due cards; a click goes to the Kanban view. */
import { CalendarIcon } from '../../ui/icons.jsx';
import { formatShortDate, isOverdue } from '../kanban/card-dates.js';
import { DashboardCard, DashboardEmpty } from './DashboardCard.jsx';

export function UpcomingCards({ refs, onGoto }) {
  return (
    <DashboardCard icon={<CalendarIcon />} title="Prochaines échéances">
      {refs.length === 0 ? (
        <DashboardEmpty>Aucune carte datée à venir. Ajoutez des dates à vos cartes Kanban.</DashboardEmpty>
      ) : (
        <ul className="dashboard-due">
          {refs.map(({ boardId, boardName, card }) => (
            <li key={`${boardId}/${card.id}`}>
              <button
                type="button"
                className={`due-item${isOverdue(card.due, card.done) ? ' overdue' : ''}`}
                onClick={() => onGoto('kanban')}
              >
                <span className="due-date">{formatShortDate(card.due)}</span>
                <span className="due-title">{card.title}</span>
                <span className="due-board">{boardName}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </DashboardCard>
  );
}
