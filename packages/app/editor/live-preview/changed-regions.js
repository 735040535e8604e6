// The runs of lines whose live-preview decorations a transaction may change.
import { syntaxTree } from '@codemirror/language';
import { revealedLines, revealingPositions } from './revealed-lines.js';
import { changedInParagraph } from './paragraph-changes.js';
import { LONG_LINE, cutsAt } from './run-cuts.js';

/** How far from a change the end of such a run is looked for before the line's end is taken. */
const CUT_SEARCH = 1000;

/**
 * Whether the characters on both sides of `pos` were there side by side before the changes
 * `changed` (their ranges in the new text): a place that cuts no wikilink or tag in the new text
 * then cuts none in the old one either.
 */
function untouched(changed, pos) {
  return changed.every(({ from, to }) => to < pos || from > pos);
}

/** The start of a run from `pos` back: the line's start, or on a long line a place that cuts no wikilink or tag. */
function runStart(doc, changed, pos) {
  const line = doc.lineAt(pos);
  if (line.length < LONG_LINE) return line.from;
  const base = Math.max(line.from, pos - CUT_SEARCH);
  const text = doc.sliceString(base, Math.min(line.to, pos + 1));
  for (let p = pos; p > base; p -= 1) if (cutsAt(text, p - base) && untouched(changed, p)) return p;
  return line.from;
}

/** The end of a run from `pos` on: the line's end, or on a long line a place that cuts no wikilink or tag. */
function runEnd(doc, changed, pos) {
  const line = doc.lineAt(pos);
  if (line.length < LONG_LINE) return line.to;
  const base = Math.max(line.from, pos - 1);
  const end = Math.min(line.to, pos + CUT_SEARCH);
  const text = doc.sliceString(base, Math.min(line.to, end + 1));
  for (let p = Math.max(pos, base + 1); p < end; p += 1) if (cutsAt(text, p - base) && untouched(changed, p)) return p;
  return line.to;
}

/** Widens a span to the top-level blocks of the tree found at its two ends. */
function widenToBlocks(tree, span) {
  for (const pos of [span.from, span.to]) {
    for (const side of [-1, 1]) {
      let node = tree.resolve(pos, side);
      if (!node.parent) continue;
      while (node.parent.parent) node = node.parent;
      if (node.from < span.from) span.from = node.from;
      if (node.to > span.to) span.to = node.to;
    }
  }
}

/**
 * Widens a span of the new document until it starts and ends between top-level blocks both of the
 * new tree and of the old one (whose positions are mapped), on whole lines; within a long
 * paragraph, to the lines of the nodes that differ between the two trees, or on a long line to
 * the part of it around them.
 */
function widen(tr, oldTree, newTree, from, to, changed) {
  const { doc } = tr.state;
  const back = tr.changes.invertedDesc;
  const span = { from, to };
  for (;;) {
    const before = { ...span };
    widenToBlocks(newTree, span);
    if (tr.docChanged) {
      const old = { from: back.mapPos(span.from, -1), to: back.mapPos(span.to, 1) };
      widenToBlocks(oldTree, old);
      span.from = Math.min(span.from, tr.changes.mapPos(old.from, -1));
      span.to = Math.max(span.to, tr.changes.mapPos(old.to, 1));
    }
    span.from = doc.lineAt(span.from).from;
    span.to = doc.lineAt(span.to).to;
    if (span.from === before.from && span.to === before.to) break;
  }
  // Inside one long paragraph, only the lines around the nodes that changed.
  const inside = changedInParagraph(tr, oldTree, newTree, span);
  if (!inside) return span;
  return { from: runStart(doc, changed, Math.min(from, inside.from)), to: runEnd(doc, changed, Math.max(to, inside.to)) };
}

/** The top-level paragraph of `tree` that holds both `from` and `to`, if any. */
function paragraphHolding(tree, from, to) {
  const node = tree.resolve(from, 1);
  let top = node;
  while (top.parent && top.parent.parent) top = top.parent;
  return top.parent && top.name === 'Paragraph' && top.from <= from && top.to >= to ? top : null;
}

/**
 * The run to decorate again for `span`, the nodes of a tree parsed again over the same text: the
 * lines around them (or the part of a long line) when they lie in one paragraph, whose nodes
 * decorate only their own text; otherwise the span widened to whole blocks.
 */
function reparsedRun(tr, oldTree, newTree, span) {
  const { doc } = tr.state;
  if (!paragraphHolding(newTree, span.from, span.to)) return widen(tr, oldTree, newTree, span.from, span.to, []);
  return { from: runStart(doc, [], span.from), to: runEnd(doc, [], span.to) };
}

function caretLineSpans(tr, caretLines, spans) {
  const { doc } = tr.state;
  const before = new Set();
  for (const pos of revealingPositions(tr.startState)) before.add(doc.lineAt(tr.changes.mapPos(pos)).number);
  for (const n of before) if (!caretLines.has(n)) spans.push(doc.line(n));
  for (const n of caretLines) if (!before.has(n)) spans.push(doc.line(n));
}

function foldSpans(tr, oldFolds, newFolds, spans) {
  const key = (fold) => `${fold.from}:${fold.to}`;
  const mapped = oldFolds.map((fold) => {
    const from = tr.changes.mapPos(fold.from, 1);
    return { from, to: Math.max(from, tr.changes.mapPos(fold.to, -1)) };
  });
  const oldKeys = new Set(mapped.map(key));
  const newKeys = new Set(newFolds.map(key));
  for (const fold of mapped) if (!newKeys.has(key(fold))) spans.push(fold);
  for (const fold of newFolds) if (!oldKeys.has(key(fold))) spans.push(fold);
}

/**
 * The sorted, disjoint runs {from, to} of the new state to decorate again, of whole lines except
 * within long lines: around each change, the lines that gained or lost a caret, the toggles folded
 * or unfolded (none when `oldFolds` is null: the folds moved with the text) and, when the parsed
 * part of the text changed its end, all from `parsedFrom` on; each widened to whole blocks. With
 * `reparsed`, the span of the nodes that a tree parsed again over the same text changed.
 */
export function changedRegions(tr, { caretLines, oldFolds, newFolds, parsedFrom, reparsed = null }) {
  const changed = [];
  tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => changed.push({ from: fromB, to: toB }));
  const spans = changed.map((span) => ({ ...span }));
  if (parsedFrom >= 0) spans.push({ from: Math.max(0, parsedFrom - 1), to: tr.state.doc.length });
  caretLineSpans(tr, caretLines, spans);
  if (oldFolds) foldSpans(tr, oldFolds, newFolds, spans);
  const oldTree = syntaxTree(tr.startState);
  const newTree = syntaxTree(tr.state);
  const widened = spans.map((span) => widen(tr, oldTree, newTree, span.from, span.to, changed));
  if (reparsed) widened.push(reparsedRun(tr, oldTree, newTree, reparsed));
  widened.sort((a, b) => a.from - b.from);
  const merged = [];
  for (const span of widened) {
    const last = merged[merged.length - 1];
    if (last && span.from <= last.to + 1) last.to = Math.max(last.to, span.to);
    else merged.push({ ...span });
  }
  return merged;
}

/** Whether the lines that the new state reveals differ from those that the old one revealed. */
export function caretLinesChanged(tr) {
  const before = revealedLines(tr.startState);
  const after = revealedLines(tr.state);
  if (before.size !== after.size) return true;
  for (const n of before) if (!after.has(n)) return true;
  return false;
}
