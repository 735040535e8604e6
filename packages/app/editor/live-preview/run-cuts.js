// Where the live preview may decorate a long line again piece by piece: places that no wikilink or tag
// crosses, so that a piece collected alone gives what a whole build gives.

/** Lines at least this long are decorated again around a change only, not whole. */
export const LONG_LINE = 2000;

/**
 * Whether `text[i]` may start a run of a long line: after a "]" and before no bracket, so that no
 * wikilink or tag crosses it or starts there (neither holds a "]" before its end, a tag follows
 * a space or "(", a wikilink starts with "[").
 */
export function cutsAt(text, i) {
  return text[i - 1] === ']' && text[i] !== ']' && text[i] !== '[';
}

/** Whether a run of `line` (of `doc`) may start at `pos`. */
export function mayCutAt(doc, line, pos) {
  return line.length >= LONG_LINE && pos > line.from && cutsAt(doc.sliceString(pos - 1, pos + 1), 1);
}
