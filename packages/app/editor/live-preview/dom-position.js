// Where a widget's DOM stands in the document, read when it is needed rather than remembered.

/** The document position of a node inside the editor's content, or -1 when it has none. */
export function documentPositionOf(view, node) {
  try {
    return view.posAtDOM(node);
  } catch {
    return -1;
  }
}
