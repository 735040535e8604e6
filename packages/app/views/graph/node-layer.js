/**
 * The node groups of the graph drawing, written without React: per node a placed group holding
 * the node's group with its circle and label, kept by node id in the order of the shown nodes.
 *
 * React's own work per element (a fiber, its props, three handlers per node) was most of the
 * script of a drawing's first frame at a few thousand nodes. Here each node is a copy of a group
 * prepared once per radius, and its events are heard on the holder (see `nodeGroupAt`).
 */
import { nodeClass } from './graph-highlight.js';
import { graphNodeRadius } from './graph-geometry.js';

const SVG_NS = 'http://www.w3.org/2000/svg';
const LABEL_GAP = 15;

/** The group copied for a node of radius `radius`, with what depends on the radius written. */
function prepared(document, radius) {
  const placed = document.createElementNS(SVG_NS, 'g');
  const group = document.createElementNS(SVG_NS, 'g');
  const circle = document.createElementNS(SVG_NS, 'circle');
  const label = document.createElementNS(SVG_NS, 'text');
  group.setAttribute('class', 'node');
  circle.setAttribute('r', String(radius));
  circle.style.setProperty('--graph-node-r', `${radius}px`);
  label.setAttribute('dy', String(radius + LABEL_GAP));
  group.append(circle, label);
  placed.append(group);
  return placed;
}

/**
 * The node groups written into `holder` (the drawing's `.graph-nodes` group); `sync(nodes,
 * highlight)` makes its children the groups of `nodes` in order, a node shown before keeping its
 * elements; `nodeOf(group)` is the node of a node group written here.
 */
export function createNodeLayer(holder) {
  const document = holder.ownerDocument;
  const templates = new Map();
  // Per node id: the placed group, the node's group, circle and label, and what was written.
  let entries = new Map();
  const nodeByGroup = new WeakMap();

  function copyFor(radius) {
    if (!templates.has(radius)) templates.set(radius, prepared(document, radius));
    return templates.get(radius).cloneNode(true);
  }

  function created(radius) {
    const placed = copyFor(radius);
    const group = placed.firstChild;
    return { placed, group, circle: group.firstChild, label: group.lastChild, radius, className: 'node', title: '' };
  }

  function write(entry, node, radius, className) {
    if (entry.radius !== radius) {
      entry.radius = radius;
      entry.circle.setAttribute('r', String(radius));
      entry.circle.style.setProperty('--graph-node-r', `${radius}px`);
      entry.label.setAttribute('dy', String(radius + LABEL_GAP));
    }
    if (entry.className !== className) {
      entry.className = className;
      entry.group.setAttribute('class', className);
    }
    if (entry.title !== node.title) {
      entry.title = node.title;
      entry.label.textContent = node.title;
    }
    nodeByGroup.set(entry.group, node);
  }

  function sync(nodes, highlight) {
    const next = new Map();
    const order = [];
    for (const node of nodes) {
      const radius = graphNodeRadius(node.links);
      const entry = entries.get(node.id) ?? created(radius);
      write(entry, node, radius, nodeClass(node, highlight));
      next.set(node.id, entry);
      order.push(entry.placed);
    }
    for (const [id, entry] of entries) if (next.get(id) !== entry) entry.placed.remove();
    entries = next;
    // Backwards, each group put before the one that follows it; new ones gathered in a fragment.
    const fresh = document.createDocumentFragment();
    let after = null;
    const flush = () => {
      if (fresh.firstChild === null) return;
      const first = fresh.firstChild;
      holder.insertBefore(fresh, after);
      after = first;
    };
    for (let i = order.length - 1; i >= 0; i -= 1) {
      const placed = order[i];
      if (placed.parentNode !== holder) {
        fresh.prepend(placed);
        continue;
      }
      flush();
      if (placed.nextSibling !== after) holder.insertBefore(placed, after);
      after = placed;
    }
    flush();
  }

  return { sync, nodeOf: (group) => nodeByGroup.get(group) ?? null };
}

/** The node group (a child of a child of `holder`) holding `target`, or null. */
export function nodeGroupAt(holder, target) {
  let element = target;
  while (element && element !== holder) {
    const parent = element.parentNode;
    if (parent && parent.parentNode === holder) return element;
    element = parent;
  }
  return null;
}
