/** The graph's header: title, counts, the title filter and the isolated-notes switch. */
import { WaypointsIcon } from '../../ui/icons.jsx';

export function GraphToolbar({ nodeCount, linkCount, filter, onFilter, showIsolated, onShowIsolated }) {
  return (
    <header className="graph-toolbar">
      <h2>
        <WaypointsIcon /> Graphe
      </h2>
      <span className="graph-stats">
        {nodeCount} notes · {linkCount} liens
      </span>
      <input
        type="search"
        className="graph-filter"
        placeholder="Filtrer les notes…"
        aria-label="Filtrer les notes du graphe"
        value={filter}
        onChange={(event) => onFilter(event.target.value)}
      />
      <label className="graph-orphans">
        <input type="checkbox" checked={showIsolated} onChange={(event) => onShowIsolated(event.target.checked)} />
        Notes isolées
      </label>
    </header>
  );
}
