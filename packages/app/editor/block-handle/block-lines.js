// Line patterns of the block handle.

/** A list item line: indentation, marker, optional task box, then one blank. */
export const LIST_LINE_RE = /^(\s*)([-*+]|\d+[.)])(\s+\[[ xX]\])?\s/;

/** An ordered item line: indentation, digits, "." or ")", one blank. */
export const ORDERED_LINE_RE = /^(\s*)(\d+)([.)])(\s)/;
