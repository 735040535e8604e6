// Diagramme de Gantt: not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The view "gantt". */
export function GanttView() {
  return (
    <main className="main view-placeholder">
      <ComingSoon title="Diagramme de Gantt" />
    </main>
  );
}
