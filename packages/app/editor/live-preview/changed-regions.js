// The runs of lines whose live-preview decorations a transaction may change.
import { syntaxTree } from '@codemirror/language';
import { cursorLines } from './cursor-lines.js';
import { changedInParagraph } from './paragraph-changes.js';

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
 * paragraph, to the lines of the nodes that differ between the two trees.
 */
function widen(tr, oldTree, newTree, from, to) {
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
  return { from: doc.lineAt(Math.min(from, inside.from)).from, to: doc.lineAt(Math.max(to, inside.to)).to };
}

function caretLineSpans(tr, caretLines, spans) {
  const { doc } = tr.state;
  const before = new Set();
  for (const range of tr.startState.selection.ranges) {
    if (range.empty) before.add(doc.lineAt(tr.changes.mapPos(range.head)).number);
  }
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
 * The sorted, disjoint line runs {from, to} of the new state to decorate again: around each change,
 * the lines that gained or lost a caret, the toggles folded or unfolded (none when `oldFolds` is
 * null: the folds moved with the text) and, when the parsed part of the text changed its end, all
 * from `parsedFrom` on; each widened to whole blocks.
 */
export function changedRegions(tr, { caretLines, oldFolds, newFolds, parsedFrom }) {
  const spans = [];
  tr.changes.iterChangedRanges((_fromA, _toA, fromB, toB) => spans.push({ from: fromB, to: toB }));
  if (parsedFrom >= 0) spans.push({ from: Math.max(0, parsedFrom - 1), to: tr.state.doc.length });
  caretLineSpans(tr, caretLines, spans);
  if (oldFolds) foldSpans(tr, oldFolds, newFolds, spans);
  const oldTree = syntaxTree(tr.startState);
  const newTree = syntaxTree(tr.state);
  const widened = spans.map((span) => widen(tr, oldTree, newTree, span.from, span.to)).sort((a, b) => a.from - b.from);
  const merged = [];
  for (const span of widened) {
    const last = merged[merged.length - 1];
    if (last && span.from <= last.to + 1) last.to = Math.max(last.to, span.to);
    else merged.push({ ...span });
  }
  return merged;
}

/** Whether the caret lines of the new state differ from those of the old one. */
export function caretLinesChanged(tr) {
  const before = cursorLines(tr.startState);
  const after = cursorLines(tr.state);
  if (before.size !== after.size) return true;
  for (const n of before) if (!after.has(n)) return true;
  return false;
}
