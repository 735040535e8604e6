// Accueil: not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The view "home". */
export function Dashboard() {
  return (
    <main className="main view-placeholder">
      <ComingSoon title="Accueil" />
    </main>
  );
}
