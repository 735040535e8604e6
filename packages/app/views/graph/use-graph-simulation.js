/**
 * The force layout of the graph: one simulation per mount, refreshed from the link graph, its
 * positions written straight onto the drawing's elements on every tick: a transform per placed node
 * group and one path per group of links. The ticks run through `createLayoutStepper` (one per
 * animation frame while they fit in it, else spread over frames) rather than d3's own timer; the
 * text of the paths is built within its budget, ahead of the frame that writes it. Places are
 * kept to a tenth of a px, like the links' ends, and only those that changed are written: each
 * write costs the browser style work on that element.
 */
import { forceCollide, forceLink, forceManyBody, forceSimulation, forceX, forceY } from 'd3-force';
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { linkGraph } from '../../workspace/search/links.js';
import { graphSignature, shownNodes, simulationLinks, simulationNodes } from './graph-data.js';
import { graphNodeRadius, linksPath } from './graph-geometry.js';
import { createLayoutStepper } from './layout-stepper.js';
import { enterCircles } from './node-entrance.js';

const EMPTY = Object.freeze({ nodes: [], links: [] });
const FIRST_ALPHA = 1;
const LATER_ALPHA = 0.45;
const VELOCITY_DECAY = 0.24;
const FORCE_NAMES = ['link', 'charge', 'x', 'y', 'collide'];

/** The simulation, stopped: its ticks are run by a layout stepper. */
export function createSimulation() {
  return forceSimulation([])
    .force('link', forceLink([]).id((node) => node.id).distance(85).strength(0.6))
    .force('charge', forceManyBody().strength(-280).distanceMax(700))
    .force('x', forceX(0).strength(0.045))
    .force('y', forceY(0).strength(0.045))
    .force('collide', forceCollide((node) => graphNodeRadius(node.links) + 8).iterations(2))
    .velocityDecay(VELOCITY_DECAY)
    .alphaDecay(0.028)
    .stop();
}

/** The layout of a simulation made by `createSimulation`, calling `onTick` after each tick. */
export function createLayout(simulation, onTick, options = {}) {
  return createLayoutStepper(simulation, { forceNames: FORCE_NAMES, velocityDecay: VELOCITY_DECAY, onTick, ...options });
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
  const layoutRef = useRef(null);
  const signatureRef = useRef('');
  const nodesRef = useRef(null);
  const edgesRef = useRef(null);
  // The elements with, per node, the place last written (in tenths; empty until written) and
  // whether the links must be written whatever moved.
  const elementsRef = useRef({ nodes: [], edges: [], placedX: [], placedY: [], shownNodes: [], linksStale: true });
  const edgeGroupsRef = useRef([]);
  const enteredRef = useRef(new WeakSet());

  // What the next drawing writes, worked out from the positions ahead of it (the places that
  // changed, the links' path data); null when nothing is worked out.
  const preparedRef = useRef(null);

  const prepare = useCallback(() => {
    const { nodes } = shownRef.current;
    const { placedX, placedY, linksStale } = elementsRef.current;
    const changed = [];
    const xs = [];
    const ys = [];
    for (let i = 0; i < nodes.length; i += 1) {
      const x = tenths(nodes[i].x);
      const y = tenths(nodes[i].y);
      if (placedX[i] === x && placedY[i] === y) continue;
      changed.push(i);
      xs.push(x);
      ys.push(y);
    }
    const paths = changed.length > 0 || linksStale ? edgeGroupsRef.current.map((group) => linksPath(group.links)) : null;
    preparedRef.current = { elements: elementsRef.current, changed, xs, ys, paths };
  }, []);

  const draw = useCallback(() => {
    // Worked out for elements since replaced, it is worked out again.
    if (preparedRef.current?.elements !== elementsRef.current) prepare();
    const { changed, xs, ys, paths } = preparedRef.current;
    preparedRef.current = null;
    const elements = elementsRef.current;
    for (let n = 0; n < changed.length; n += 1) {
      const i = changed[n];
      elements.placedX[i] = xs[n];
      elements.placedY[i] = ys[n];
      if (elements.nodes[i]) placeNode(elements.nodes[i], xs[n] / 10, ys[n] / 10);
    }
    if (!paths) return;
    elements.linksStale = false;
    for (let i = 0; i < paths.length; i += 1) elements.edges[i]?.setAttribute('d', paths[i]);
  }, [prepare]);

  useLayoutEffect(() => {
    const simulation = createSimulation();
    const layout = createLayout(simulation, draw, { onPrepare: prepare });
    simulationRef.current = simulation;
    layoutRef.current = layout;
    signatureRef.current = '';
    return () => {
      layout.stop();
      simulationRef.current = null;
      layoutRef.current = null;
    };
  }, [draw, prepare]);

  // Called from a layout effect, so that new elements get their places before they are painted.
  const redraw = useCallback(
    (edgeGroups) => {
      edgeGroupsRef.current = edgeGroups;
      const before = elementsRef.current;
      const nodes = nodesRef.current ? [...nodesRef.current.children] : [];
      const shown = shownRef.current.nodes;
      // A node group that stays (a change of highlighting) keeps its written place; only new
      // groups, or groups holding another node now, are placed again.
      const placedX = [];
      const placedY = [];
      for (let i = 0; i < nodes.length; i += 1) {
        if (before.nodes[i] === nodes[i] && before.shownNodes[i] === shown[i]) {
          placedX[i] = before.placedX[i];
          placedY[i] = before.placedY[i];
        }
      }
      elementsRef.current = {
        nodes,
        edges: edgesRef.current ? [...edgesRef.current.children] : [],
        placedX,
        placedY,
        shownNodes: shown,
        linksStale: true,
      };
      enterCircles(nodesRef.current, nodes, enteredRef.current);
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
    // The data changes between two ticks, as under d3's timer.
    layoutRef.current.settle();
    const before = simulation.nodes();
    const nodes = simulationNodes(visible, new Map(before.map((node) => [node.id, node])));
    const links = simulationLinks(graph.edges, nodes);
    simulation.nodes(nodes);
    simulation.force('link').links(links);
    simulation.alpha(before.length === 0 ? FIRST_ALPHA : LATER_ALPHA);
    layoutRef.current.restartAfterPaint();
    shownRef.current = { nodes, links };
    setShown(shownRef.current);
    return true;
  }, []);

  /** Sets the alpha target and runs the layout (a drag begins or ends). */
  const setAlphaTarget = useCallback((target) => {
    simulationRef.current?.alphaTarget(target);
    if (target > 0) layoutRef.current?.restart();
  }, []);

  return { shown, shownRef, simulationRef, nodesRef, edgesRef, redraw, refresh, setAlphaTarget };
}
