// Where the note's body begins: after a front matter block opened by "---" on the first line.

/** Lines 2 to this one may close the front matter. */
export const FRONT_MATTER_MAX_LINE = 300;

const CLOSERS = new Set(['---', '...']);

/** The end of the front matter (the end of its closing line), or 0 when the note has none. */
export function frontMatterEnd(state) {
  const { doc } = state;
  if (doc.lines < 2 || doc.line(1).text !== '---') return 0;
  const last = Math.min(doc.lines, FRONT_MATTER_MAX_LINE);
  for (let n = 2; n <= last; n += 1) {
    const line = doc.line(n);
    if (CLOSERS.has(line.text.trim())) return line.to;
  }
  return 0;
}
