/** The dashboard's six most recently edited notes; a click opens the note. */
import { FileTextIcon } from '../../ui/icons.jsx';
import { DashboardCard, DashboardEmpty } from './DashboardCard.jsx';

export function RecentNotes({ notes, onOpenNote }) {
  return (
    <DashboardCard icon={<FileTextIcon />} title="Notes récentes">
      {notes.length === 0 ? (
        <DashboardEmpty>Aucune note. Créez-en une pour démarrer.</DashboardEmpty>
      ) : (
        <ul className="dashboard-recent">
          {notes.map((note) => (
            <li key={note.id}>
              <button type="button" onClick={() => onOpenNote(note.id)}>
                <span className="recent-title">{note.title}</span>
                <span className="recent-snippet">{note.snippet}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </DashboardCard>
  );
}
