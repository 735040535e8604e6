// Vue graphe: not built yet.
import { ComingSoon } from '../ui/ComingSoon.jsx';

/** The view "graph". */
export function GraphView() {
  return (
    <main className="main view-placeholder">
      <ComingSoon title="Vue graphe" />
    </main>
  );
}
