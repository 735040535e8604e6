/**
 * The sub-task checklist written inside a card's description: list lines carrying "[ ]", "[x]"
 * or "[X]". The description is split into lines at "\n" only.
 */

/**
 * A sub-task line: indentation, a list marker, at least one blank, the mark, then the rest. The
 * dot matches a carriage return too, so lines of a CRLF text keep theirs in the rest.
 */
export const CHECKLIST_ITEM_RE = /^(\s*(?:[-*+]|\d+[.)])\s+)\[([ xX])\](.*)$/s;

const linesOf = (text) => (typeof text === 'string' ? text : '').split('\n');

/** The sub-task lines of a text as { line, prefix, mark, rest }, in text order. */
function subtaskLines(lines) {
  const found = [];
  lines.forEach((line, at) => {
    const match = CHECKLIST_ITEM_RE.exec(line);
    if (match) found.push({ at, prefix: match[1], mark: match[2], rest: match[3] });
  });
  return found;
}

/** The sub-tasks of a description: { index, text, done } in text order. */
export function checklistItems(text) {
  return subtaskLines(linesOf(text)).map(({ mark, rest }, index) => ({ index, text: rest.trim(), done: mark !== ' ' }));
}

/** How many sub-tasks a description holds and how many of them are done. */
export function checklistProgress(text) {
  const items = subtaskLines(linesOf(text));
  return { done: items.filter(({ mark }) => mark !== ' ').length, total: items.length };
}

/** The description with the mark of sub-task `index` flipped; unchanged when there is no such item. */
export function toggleChecklistItem(text, index) {
  const lines = linesOf(text);
  const item = subtaskLines(lines)[index];
  if (!Number.isInteger(index) || !item) return typeof text === 'string' ? text : '';
  lines[item.at] = `${item.prefix}[${item.mark === ' ' ? 'x' : ' '}]${item.rest}`;
  return lines.join('\n');
}

/** The description with a new open sub-task at its end; unchanged for a blank item. */
export function appendChecklistItem(text, item) {
  const source = typeof text === 'string' ? text : '';
  const trimmed = typeof item === 'string' ? item.trim() : '';
  if (!trimmed) return source;
  const separator = source !== '' && !source.endsWith('\n') ? '\n' : '';
  return `${source}${separator}- [ ] ${trimmed}\n`;
}
