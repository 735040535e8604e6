// The info word of a fenced code block's opening line: the language its picker shows and rewrites.

const FENCE_OPEN_RE = /^\s*(?:`{3,}|~{3,})([^\s`]*)/;

/** The info word of a fence's first line and its range; both ends at the line end when absent. */
export function infoWord(line) {
  const match = FENCE_OPEN_RE.exec(line.text);
  if (!match) return { word: '', from: line.to, to: line.to };
  const to = line.from + match[0].length;
  return { word: match[1], from: to - match[1].length, to };
}
