// The lines where the user is editing: those that hold a caret.

/** The set of line numbers holding an empty selection range; lines only under a selection do not count. */
export function cursorLines(state) {
  const lines = new Set();
  for (const range of state.selection.ranges) {
    if (range.empty) lines.add(state.doc.lineAt(range.head).number);
  }
  return lines;
}
