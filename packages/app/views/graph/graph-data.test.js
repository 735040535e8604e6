import { describe, expect, it } from 'vitest';
import { SAMPLE_GRAPH } from './graph-fixture.js';
import { graphSignature, shownNodes, simulationLinks, simulationNodes } from './graph-data.js';

const graph = SAMPLE_GRAPH;

describe('shownNodes and graphSignature', () => {
  it('hides only the notes without any link when isolated notes are off', () => {
    expect(shownNodes(graph, true).map((n) => n.id)).toEqual(['a', 'b', 'c', 'd']);
    expect(shownNodes(graph, false).map((n) => n.id)).toEqual(['a', 'b', 'd']);
  });

  it('writes every shown node and every edge', () => {
    expect(graphSignature(shownNodes(graph, false), graph.edges)).toBe('a:Projet:2|b:Prose:1|d:Vers archivée:1§a>b');
  });
});

describe('simulationNodes', () => {
  it('keeps the object, place, speed and pin of a known note with its new title, and starts new ones near the centre', () => {
    const kept = { id: 'a', title: 'Ancien', links: 0, x: 300, y: -40, vx: 1, vy: 2, fx: 300, fy: -40 };
    const [a, b] = simulationNodes(graph.nodes.slice(0, 2), new Map([['a', kept]]), () => 0.999);
    expect(a).toBe(kept);
    expect(a).toMatchObject({ title: 'Projet', links: 2, x: 300, y: -40, vx: 1, vy: 2, fx: 300, fy: -40 });
    expect(b.x).toBeLessThan(60);
    expect(b.x).toBeGreaterThanOrEqual(-60);
    expect(simulationNodes([graph.nodes[1]], new Map(), () => 0)[0]).toMatchObject({ x: -60, y: -60 });
  });

  it('links only edges whose two ends are shown', () => {
    const nodes = simulationNodes([graph.nodes[0], graph.nodes[1]], new Map());
    const links = simulationLinks([...graph.edges, { source: 'a', target: 'c' }], nodes);
    expect(links).toEqual([{ source: nodes[0], target: nodes[1] }]);
  });
});
