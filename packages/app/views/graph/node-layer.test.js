// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { createNodeLayer, nodeGroupAt } from './node-layer.js';

const NO_HIGHLIGHT = { hoveredId: null, circle: null, filter: '' };
const node = (id, links = 0, title = id.toUpperCase()) => ({ id, title, links });

function holder() {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
  const group = document.createElementNS('http://www.w3.org/2000/svg', 'g');
  svg.append(group);
  return group;
}

/** Per child of the holder, the markup it holds: the node's group with its circle and label. */
const drawn = (group) => [...group.children].map((placed) => placed.innerHTML);

describe('the node groups of the graph', () => {
  it('draws each node as a bare group holding its group, circle and label, sized by its links', () => {
    const group = holder();
    createNodeLayer(group).sync([node('a'), node('b', 3, 'B <&>')], NO_HIGHLIGHT);
    expect(drawn(group)).toEqual([
      '<g class="node"><circle r="6" style="--graph-node-r: 6px;"></circle><text dy="21">A</text></g>',
      '<g class="node"><circle r="10.8" style="--graph-node-r: 10.8px;"></circle><text dy="25.8">B &lt;&amp;&gt;</text></g>',
    ]);
    expect([...group.children].map((placed) => placed.attributes.length)).toEqual([0, 0]);
  });

  it.each([
    ['a node added between others', ['a', 'b', 'c'], ['a', 'x', 'b', 'c']],
    ['nodes removed', ['a', 'b', 'c', 'd'], ['b', 'd']],
    ['the order reversed', ['a', 'b', 'c', 'd'], ['d', 'c', 'b', 'a']],
    ['one moved to the front, one added at the end', ['a', 'b', 'c'], ['c', 'a', 'b', 'y']],
    ['all replaced', ['a', 'b'], ['x', 'y', 'z']],
    ['all removed', ['a', 'b'], []],
  ])('keeps the elements of the nodes still shown, in the new order: %s', (_case, before, after) => {
    const group = holder();
    const layer = createNodeLayer(group);
    layer.sync(before.map((id) => node(id)), NO_HIGHLIGHT);
    const kept = new Map([...group.children].map((placed, i) => [before[i], placed]));
    layer.sync(after.map((id) => node(id)), NO_HIGHLIGHT);
    expect([...group.children].map((placed) => placed.textContent)).toEqual(after.map((id) => id.toUpperCase()));
    for (const [i, placed] of [...group.children].entries()) {
      if (kept.has(after[i])) expect(placed).toBe(kept.get(after[i]));
      else expect([...kept.values()]).not.toContain(placed);
    }
  });

  it('rewrites the classes, radius and title of a kept node, and tells the node of a group', () => {
    const group = holder();
    const layer = createNodeLayer(group);
    layer.sync([node('a'), node('b')], NO_HIGHLIGHT);
    const changed = node('b', 1, 'Bis');
    layer.sync([node('a'), changed], { hoveredId: 'b', circle: new Set(['b']), filter: '' });
    expect(drawn(group)).toEqual([
      '<g class="node dimmed"><circle r="6" style="--graph-node-r: 6px;"></circle><text dy="21">A</text></g>',
      '<g class="node hovered"><circle r="7.6" style="--graph-node-r: 7.6px;"></circle><text dy="22.6">Bis</text></g>',
    ]);
    const nodeGroup = group.children[1].firstElementChild;
    expect(layer.nodeOf(nodeGroup)).toBe(changed);
    expect(nodeGroupAt(group, nodeGroup.querySelector('circle'))).toBe(nodeGroup);
    expect(nodeGroupAt(group, group.children[1])).toBeNull();
    expect(nodeGroupAt(group, group.ownerSVGElement)).toBeNull();
  });
});
