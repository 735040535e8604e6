// Vue graphe: the notes as circles and their wikilinks as lines, laid out by a force simulation.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useContentVersion, useTreeVersion } from '../../workspace/changes/hooks.js';
import { GraphDrawing } from './GraphDrawing.jsx';
import { GraphToolbar } from './GraphToolbar.jsx';
import { GraphZoom } from './GraphZoom.jsx';
import { edgeGroups, filterKey, hoverCircle } from './graph-highlight.js';
import { useGraphPointer } from './use-graph-pointer.js';
import { useGraphSimulation } from './use-graph-simulation.js';
import { useGraphTransform } from './use-graph-transform.js';
import { ViewHeading } from '../../ui/ViewHeading.jsx';

/** Text changes are gathered this long before the graph is read again. */
export const GRAPH_CONTENT_DELAY_MS = 500;
/** The one automatic fit comes this long after the last refresh that changed the shown nodes. */
export const GRAPH_FIT_DELAY_MS = 450;

/** Fits once per mount, after the first burst of refreshes with nodes has settled. */
function useAutomaticFit(fit) {
  const state = useRef({ done: false, timer: null });
  useEffect(() => () => clearTimeout(state.current.timer), []);
  return useCallback(
    (nodeCount) => {
      const fitState = state.current;
      if (fitState.done) return;
      clearTimeout(fitState.timer);
      fitState.timer = null;
      if (nodeCount === 0) return;
      fitState.timer = setTimeout(() => {
        fitState.done = true;
        fit();
      }, GRAPH_FIT_DELAY_MS);
    },
    [fit],
  );
}

/** The view "graph". */
export function GraphView({ onOpenNote }) {
  // Titles, archiving and notes coming or going are tree changes; links change with the texts.
  const treeVersion = useTreeVersion();
  const contentVersion = useContentVersion(GRAPH_CONTENT_DELAY_MS);
  const [filter, setFilter] = useState('');
  const [showIsolated, setShowIsolated] = useState(true);
  const [hoveredId, setHoveredId] = useState(null);
  const svgRef = useRef(null);
  const zoomRef = useRef(null);
  const layout = useGraphSimulation();
  const transform = useGraphTransform(svgRef, zoomRef);
  const { fit, show, zoomBy, onWheel } = transform;
  const fitShown = useCallback(() => fit(layout.shownRef.current.nodes), [fit, layout.shownRef]);
  const scheduleFit = useAutomaticFit(fitShown);
  const pointer = useGraphPointer({ transform, setAlphaTarget: layout.setAlphaTarget, onOpenNote });
  const { redraw, refresh } = layout;

  // Before the paint, so that the first frame already holds the graph rather than the empty text.
  useLayoutEffect(() => {
    if (refresh(showIsolated)) scheduleFit(layout.shownRef.current.nodes.length);
  }, [refresh, scheduleFit, layout.shownRef, showIsolated, treeVersion, contentVersion]);

  const shownHovered = hoveredId !== null && layout.shown.nodes.some((node) => node.id === hoveredId) ? hoveredId : null;
  const circle = useMemo(() => hoverCircle(shownHovered, layout.shown.links), [shownHovered, layout.shown.links]);
  const highlight = { hoveredId: shownHovered, circle, filter: filterKey(filter) };
  const shownLinks = layout.shown.links;
  const edges = useMemo(
    () => edgeGroups(shownLinks, { hoveredId: shownHovered, circle, filter: filterKey(filter) }),
    [shownLinks, shownHovered, circle, filter],
  );
  // Before the drawing's size is read below: the places and entrances written first are styled and
  // laid out by that one read, rather than once by the read and again by the frame.
  useLayoutEffect(() => redraw(edges), [redraw, edges]);

  const hasNodes = layout.shown.nodes.length > 0;
  useLayoutEffect(() => {
    const svg = svgRef.current;
    if (!hasNodes || !svg) return undefined;
    show();
    // Not passive, so that the page does not scroll under the zoom.
    svg.addEventListener('wheel', onWheel, { passive: false });
    return () => svg.removeEventListener('wheel', onWheel);
  }, [hasNodes, show, onWheel]);

  return (
    <main className="main graph-page" aria-label="Graphe des connexions">
      <ViewHeading>Vue graphe</ViewHeading>
      <GraphToolbar
        nodeCount={layout.shown.nodes.length}
        linkCount={layout.shown.links.length}
        filter={filter}
        onFilter={setFilter}
        showIsolated={showIsolated}
        onShowIsolated={setShowIsolated}
      />
      {hasNodes ? (
        <GraphDrawing
          shown={layout.shown}
          edges={edges}
          highlight={highlight}
          refs={{ svg: svgRef, zoom: zoomRef, nodes: layout.nodesRef, edges: layout.edgesRef }}
          onBackgroundDown={pointer.onBackgroundDown}
          onNodeDown={pointer.onNodeDown}
          onHover={setHoveredId}
        />
      ) : (
        <p className="empty-hint graph-empty">
          Aucune note à afficher. Reliez vos notes avec la syntaxe [[Titre]] pour voir apparaître le graphe.
        </p>
      )}
      <GraphZoom onZoom={(factor) => zoomBy(factor)} onFit={fitShown} />
    </main>
  );
}
