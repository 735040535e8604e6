/** What the Kanban view shows while there is no board. */
import { KanbanIcon, PlusIcon, SparklesIcon } from '../../ui/icons.jsx';

export function KanbanEmpty({ onNewBoard, onGenerate }) {
  return (
    <div className="empty-state">
      <div className="empty-card">
        <KanbanIcon width={44} height={44} />
        <h1>Tableaux Kanban</h1>
        <p>Organisez vos tâches en colonnes, glissez les tuiles d&apos;une étape à l&apos;autre.</p>
        <div className="empty-actions">
          <button type="button" className="primary-btn" onClick={onNewBoard}>
            <PlusIcon /> Créer un tableau
          </button>
          <button type="button" className="ghost-btn" onClick={onGenerate}>
            <SparklesIcon /> Générer avec l&apos;IA
          </button>
        </div>
      </div>
    </div>
  );
}
