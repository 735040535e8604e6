/** The inline left padding of a tree row at a depth: 10 px plus 14 px a level. */
export function rowIndent(depth) {
  return { paddingLeft: 10 + 14 * depth };
}
