/** Which nodes and lines of the graph are marked, hovered or dimmed. */

const endId = (end) => (typeof end === 'object' && end !== null ? end.id : end);

/** The ids of the hovered node and its neighbours, or null when none is hovered. */
export function hoverCircle(hoveredId, links) {
  if (hoveredId === null) return null;
  const circle = new Set([hoveredId]);
  for (const link of links) {
    const source = endId(link.source);
    const target = endId(link.target);
    if (source === hoveredId) circle.add(target);
    if (target === hoveredId) circle.add(source);
  }
  return circle;
}

/** The filter as matched against titles: trimmed and lower-cased. */
export function filterKey(text) {
  return text.trim().toLowerCase();
}

/** The classes of a node's group. */
export function nodeClass(node, { hoveredId, circle, filter }) {
  const matches = filter === '' || node.title.toLowerCase().includes(filter);
  const dimmed = hoveredId !== null ? !circle.has(node.id) : !matches;
  let name = 'node';
  if (dimmed) name += ' dimmed';
  if (node.id === hoveredId) name += ' hovered';
  if (filter !== '' && matches) name += ' matched';
  return name;
}

/** The classes of a link's line. */
export function edgeClass(link, { hoveredId, filter }) {
  if (hoveredId !== null && (endId(link.source) === hoveredId || endId(link.target) === hoveredId)) return 'edge highlighted';
  if (hoveredId !== null || filter !== '') return 'edge dimmed';
  return 'edge';
}

const EDGE_CLASSES = ['edge', 'edge dimmed', 'edge highlighted'];
/** Links per path: thousands of lines would be styled and painted one by one, one huge path is slow to stroke. */
export const EDGE_PATH_LINKS = 1000;

/**
 * The links gathered by class, each group drawn as one path: the non-empty groups in a fixed
 * order, highlighted last so on top, a class with many links split into several groups.
 */
export function edgeGroups(links, highlight) {
  const byClass = new Map(EDGE_CLASSES.map((name) => [name, []]));
  for (const link of links) byClass.get(edgeClass(link, highlight)).push(link);
  const groups = [];
  for (const name of EDGE_CLASSES) {
    const all = byClass.get(name);
    for (let start = 0; start < all.length; start += EDGE_PATH_LINKS) {
      groups.push({ key: `${name}:${start}`, name, links: all.slice(start, start + EDGE_PATH_LINKS) });
    }
  }
  return groups;
}
