// Test support: a syntax tree as a list of its nodes, to compare two parses.

/** Every node of `tree` as "Name from-to", in document order. */
export function syntaxNodes(tree) {
  const out = [];
  tree.iterate({
    enter(node) {
      out.push(`${node.name} ${node.from}-${node.to}`);
    },
  });
  return out;
}
