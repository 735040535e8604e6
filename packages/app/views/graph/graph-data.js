/** The graph's shown nodes and links, their signature, and the simulation objects kept per note. */

const SPREAD = 60;

/** The shown nodes of a link graph: all, or only those with links when isolated notes are hidden. */
export function shownNodes(graph, showIsolated) {
  return showIsolated ? graph.nodes : graph.nodes.filter((node) => node.links > 0);
}

/** A text that changes exactly when what the graph shows changes. */
export function graphSignature(nodes, edges) {
  const nodePart = nodes.map((node) => `${node.id}:${node.title}:${node.links}`).join('|');
  const edgePart = edges.map((edge) => `${edge.source}>${edge.target}`).join('|');
  return `${nodePart}§${edgePart}`;
}

/**
 * The simulation nodes for `nodes`: a note already laid out keeps its object (place, speed and
 * fixed place) with the new title and count; a new one starts near the centre. `known` maps ids
 * to the objects of the last refresh; `random` gives numbers in [0, 1).
 */
export function simulationNodes(nodes, known, random = Math.random) {
  return nodes.map((node) => {
    const kept = known.get(node.id);
    if (kept) {
      kept.title = node.title;
      kept.links = node.links;
      return kept;
    }
    return { id: node.id, title: node.title, links: node.links, x: (random() * 2 - 1) * SPREAD, y: (random() * 2 - 1) * SPREAD };
  });
}

/** The edges whose two ends are shown, as pairs of simulation nodes. */
export function simulationLinks(edges, nodes) {
  const byId = new Map(nodes.map((node) => [node.id, node]));
  const links = [];
  for (const edge of edges) {
    const source = byId.get(edge.source);
    const target = byId.get(edge.target);
    if (source && target) links.push({ source, target });
  }
  return links;
}
