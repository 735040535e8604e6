/** The tag tree laid out as rows: every level shown, children sorted by name, depth first. */

const frenchOrder = new Intl.Collator('fr');

/** [{ node, depth }] for the tag tree's root `TagNode`, the top-level tags at depth 0. */
export function tagRows(root) {
  const rows = [];
  const walk = (node, depth) => {
    const children = [...node.children.values()].sort((a, b) => frenchOrder.compare(a.name, b.name));
    for (const child of children) {
      rows.push({ node: child, depth });
      walk(child, depth + 1);
    }
  };
  walk(root, 0);
  return rows;
}
