import { describe, expect, it } from 'vitest';
import { SAMPLE_GRAPH } from './graph-fixture.js';
import { simulationLinks, simulationNodes } from './graph-data.js';
import { edgeClass, hoverCircle, nodeClass } from './graph-highlight.js';

const graph = SAMPLE_GRAPH;

describe('highlighting', () => {
  const nodes = simulationNodes(graph.nodes, new Map());
  const links = simulationLinks(graph.edges, nodes);
  const classes = (hoveredId, filter) => {
    const state = { hoveredId, circle: hoverCircle(hoveredId, links), filter };
    return { nodes: nodes.map((node) => nodeClass(node, state)), edges: links.map((link) => edgeClass(link, state)) };
  };

  it('dims what is neither the hovered node nor a neighbour', () => {
    expect(classes('b', '')).toEqual({ nodes: ['node', 'node hovered', 'node dimmed', 'node dimmed'], edges: ['edge highlighted'] });
    expect(classes('c', '')).toEqual({ nodes: ['node dimmed', 'node dimmed', 'node hovered', 'node dimmed'], edges: ['edge dimmed'] });
  });

  it('marks the titles holding the filter in any case and dims the rest and every line', () => {
    expect(classes(null, 'pro')).toEqual({
      nodes: ['node matched', 'node matched', 'node dimmed', 'node dimmed'],
      edges: ['edge dimmed'],
    });
  });

  it('marks nothing without hover or filter', () => {
    expect(classes(null, '')).toEqual({ nodes: ['node', 'node', 'node', 'node'], edges: ['edge'] });
  });
});
