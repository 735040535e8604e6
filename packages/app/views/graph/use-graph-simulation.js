/**
 * The force layout of the graph: one simulation per mount, refreshed from the link graph, its
 * positions written straight onto the drawing's elements on every tick (the timer ticks once per
 * animation frame): a transform per placed node group and one path per group of links. Places are
 * kept to a tenth of a px, like the links' ends, and only those that changed are written: each
 * write costs the browser style work on that element.
 */
import { forceCollide, forceLink, forceManyBody, forceSimulation, forceX, forceY } from 'd3-force';
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { linkGraph } from '../../workspace/links.js';
import { graphSignature, shownNodes, simulationLinks, simulationNodes } from './graph-data.js';
import { graphNodeRadius, linksPath } from './graph-geometry.js';

const EMPTY = Object.freeze({ nodes: [], links: [] });
const FIRST_ALPHA = 1;
const LATER_ALPHA = 0.45;

function createSimulation(onTick) {
  return forceSimulation([])
    .force('link', forceLink([]).id((node) => node.id).distance(85).strength(0.6))
    .force('charge', forceManyBody().strength(-280).distanceMax(700))
    .force('x', forceX(0).strength(0.045))
    .force('y', forceY(0).strength(0.045))
    .force('collide', forceCollide((node) => graphNodeRadius(node.links) + 8).iterations(2))
    .velocityDecay(0.24)
    .alphaDecay(0.028)
    .on('tick', onTick)
    .stop();
}

/** A coordinate in tenths of a px, a missing one counting as 0. */
const tenths = (value) => (Number.isFinite(value) ? Math.round(value * 10) : 0);

// The SVG number interfaces skip the parsing of attribute texts, several times faster per tick;
// documents without them (jsdom) get the same values as attributes.
function placeNode(group, x, y) {
  const list = group.transform?.baseVal;
  if (!list || !group.ownerSVGElement) {
    group.setAttribute('transform', `translate(${x},${y})`);
    return;
  }
  if (list.numberOfItems === 0) list.appendItem(group.ownerSVGElement.createSVGTransform());
  list.getItem(0).setTranslate(x, y);
}

/**
 * `shown` is what to render; `nodesRef` and `edgesRef` go on the groups holding the node groups
 * and the link paths; `redraw(edgeGroups)` places everything once the drawing rendered those groups
 * (see `edgeGroups`); `refresh(showIsolated)` reads the links and reports whether the shown data changed.
 */
export function useGraphSimulation() {
  const [shown, setShown] = useState(EMPTY);
  const shownRef = useRef(EMPTY);
  const simulationRef = useRef(null);
  const signatureRef = useRef('');
  const nodesRef = useRef(null);
  const edgesRef = useRef(null);
  // The elements with, per node, the place last written (in tenths; empty until written) and
  // whether the links must be written whatever moved.
  const elementsRef = useRef({ nodes: [], edges: [], placedX: [], placedY: [], linksStale: true });
  const edgeGroupsRef = useRef([]);

  const draw = useCallback(() => {
    const { nodes } = shownRef.current;
    const elements = elementsRef.current;
    const { placedX, placedY } = elements;
    let moved = elements.linksStale;
    for (let i = 0; i < nodes.length; i += 1) {
      const x = tenths(nodes[i].x);
      const y = tenths(nodes[i].y);
      if (placedX[i] === x && placedY[i] === y) continue;
      moved = true;
      placedX[i] = x;
      placedY[i] = y;
      if (elements.nodes[i]) placeNode(elements.nodes[i], x / 10, y / 10);
    }
    if (!moved) return;
    elements.linksStale = false;
    const groups = edgeGroupsRef.current;
    for (let i = 0; i < groups.length; i += 1) {
      if (elements.edges[i]) elements.edges[i].setAttribute('d', linksPath(groups[i].links));
    }
  }, []);

  useLayoutEffect(() => {
    const simulation = createSimulation(draw);
    simulationRef.current = simulation;
    signatureRef.current = '';
    return () => {
      simulation.stop();
      simulationRef.current = null;
    };
  }, [draw]);

  // Called from a layout effect, so that new elements get their places before they are painted.
  const redraw = useCallback(
    (edgeGroups) => {
      edgeGroupsRef.current = edgeGroups;
      elementsRef.current = {
        nodes: nodesRef.current ? [...nodesRef.current.children] : [],
        edges: edgesRef.current ? [...edgesRef.current.children] : [],
        placedX: [],
        placedY: [],
        linksStale: true,
      };
      draw();
    },
    [draw],
  );

  const refresh = useCallback((showIsolated) => {
    const simulation = simulationRef.current;
    if (!simulation) return false;
    const graph = linkGraph();
    const visible = shownNodes(graph, showIsolated);
    const signature = graphSignature(visible, graph.edges);
    if (signature === signatureRef.current) return false;
    signatureRef.current = signature;
    const before = simulation.nodes();
    const nodes = simulationNodes(visible, new Map(before.map((node) => [node.id, node])));
    const links = simulationLinks(graph.edges, nodes);
    simulation.nodes(nodes);
    simulation.force('link').links(links);
    simulation.alpha(before.length === 0 ? FIRST_ALPHA : LATER_ALPHA).restart();
    shownRef.current = { nodes, links };
    setShown(shownRef.current);
    return true;
  }, []);

  return { shown, shownRef, simulationRef, nodesRef, edgesRef, redraw, refresh };
}
