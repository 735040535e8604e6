// Tableaux Kanban: not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The view "kanban". */
export function KanbanView() {
  return (
    <main className="main view-placeholder">
      <ComingSoon title="Tableaux Kanban" />
    </main>
  );
}
