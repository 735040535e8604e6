import { describe, expect, it } from 'vitest';
import { SAMPLE_GRAPH } from './graph-fixture.js';
import { simulationLinks, simulationNodes } from './graph-data.js';
import { EDGE_PATH_LINKS, edgeClass, edgeGroups, hoverCircle, nodeClass } from './graph-highlight.js';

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

  it('gathers the links by class, the highlighted ones last and no empty group', () => {
    const star = simulationNodes(
      ['h', 'n1', 'n2', 'o1', 'o2'].map((id) => ({ id, title: id, links: 1 })),
      new Map(),
    );
    const starLinks = simulationLinks(
      [
        { source: 'h', target: 'n1' },
        { source: 'o1', target: 'o2' },
        { source: 'n2', target: 'h' },
      ],
      star,
    );
    const groups = (hoveredId, filter) =>
      edgeGroups(starLinks, { hoveredId, circle: hoverCircle(hoveredId, starLinks), filter }).map((group) => [
        group.name,
        group.links.map((link) => `${link.source.id}>${link.target.id}`),
      ]);
    expect(groups('h', '')).toEqual([
      ['edge dimmed', ['o1>o2']],
      ['edge highlighted', ['h>n1', 'n2>h']],
    ]);
    expect(groups(null, '')).toEqual([['edge', ['h>n1', 'o1>o2', 'n2>h']]]);
    expect(groups(null, 'o')).toEqual([['edge dimmed', ['h>n1', 'o1>o2', 'n2>h']]]);
    expect(edgeGroups([], { hoveredId: null, circle: null, filter: '' })).toEqual([]);
    const many = Array.from({ length: EDGE_PATH_LINKS * 2 + 1 }, () => starLinks[1]);
    const split = edgeGroups(many, { hoveredId: null, circle: null, filter: '' });
    expect(split.map((group) => [group.name, group.links.length])).toEqual([
      ['edge', EDGE_PATH_LINKS],
      ['edge', EDGE_PATH_LINKS],
      ['edge', 1],
    ]);
    expect(new Set(split.map((group) => group.key)).size).toBe(3);
  });
});
