// Ordered lists numbered again after a block moved into or out of them.
import { LIST_LINE_RE, ORDERED_LINE_RE } from './block-lines.js';

const indentWidth = (text) => text.length - text.trimStart().length;
const isBlank = (text) => text.trim() === '';

function runAround(doc, pos) {
  const at = doc.lineAt(pos);
  if (isBlank(at.text)) return null;
  let first = at.number;
  let last = at.number;
  while (first > 1 && !isBlank(doc.line(first - 1).text)) first -= 1;
  while (last < doc.lines && !isBlank(doc.line(last + 1).text)) last += 1;
  return [first, last];
}

function renumberRun(doc, first, last, changes) {
  const starts = new Map();
  for (let n = first; n <= last; n += 1) {
    const match = ORDERED_LINE_RE.exec(doc.line(n).text);
    if (!match) continue;
    const width = match[1].length;
    const number = Number(match[2]);
    if (!starts.has(width) || number < starts.get(width)) starts.set(width, number);
  }
  const counters = new Map();
  for (let n = first; n <= last; n += 1) {
    const line = doc.line(n);
    const width = indentWidth(line.text);
    for (const key of [...counters.keys()]) if (key > width) counters.delete(key);
    const match = ORDERED_LINE_RE.exec(line.text);
    if (!match) {
      if (LIST_LINE_RE.test(line.text)) counters.delete(width);
      continue;
    }
    const number = counters.has(width) ? counters.get(width) + 1 : starts.get(width);
    counters.set(width, number);
    if (String(number) !== match[2]) {
      const from = line.from + match[1].length;
      changes.push({ from, to: from + match[2].length, insert: String(number) });
    }
  }
}

/** The changes that renumber the ordered lists in the runs of lines around the positions. */
export function renumberChanges(doc, positions) {
  const changes = [];
  const done = new Set();
  for (const pos of positions) {
    if (pos < 0 || pos > doc.length) continue;
    const run = runAround(doc, pos);
    if (!run || done.has(run[0])) continue;
    done.add(run[0]);
    renumberRun(doc, run[0], run[1], changes);
  }
  return changes;
}

/** Renumbers the ordered lists around the positions in one transaction, when any number is wrong. */
export function renumberOrderedLists(view, positions) {
  const changes = renumberChanges(view.state.doc, positions);
  if (changes.length > 0) view.dispatch({ changes, userEvent: 'move.renumber' });
}
