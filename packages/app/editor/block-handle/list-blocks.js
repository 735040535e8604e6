// The editor's blocks as the block handle sees them: list items one by one, toggle blocks, the
// other top-level blocks and each line of a multi-line paragraph.
import { ensureSyntaxTree, syntaxTree } from '@codemirror/language';
import { frontMatterEnd, isToggleClosed, TOGGLE_HEAD_RE } from '../live-preview/index.js';
import { LIST_LINE_RE } from './block-lines.js';


/** Milliseconds the parser may take to complete the tree for the block list. */
export const PARSE_BUDGET_MS = 150;

const TOGGLE_CLOSE = ':::';
const LIST_NODES = new Set(['BulletList', 'OrderedList']);

const isBlank = (line) => line.text.trim() === '';

/** The lines from..to cover, without trailing blank lines: [first line, last line]. */
export function spanLines(doc, from, to) {
  const first = doc.lineAt(from);
  let last = doc.lineAt(to > from && doc.sliceString(to - 1, to) === '\n' ? to - 1 : to);
  while (last.number > first.number && isBlank(last)) last = doc.line(last.number - 1);
  return [first, last];
}

function toggleBlocks(doc, firstLine) {
  const open = [];
  const blocks = [];
  const boundaries = new Set();
  for (let n = firstLine; n <= doc.lines; n += 1) {
    const line = doc.line(n);
    if (!line.text.includes(TOGGLE_CLOSE)) continue;
    if (TOGGLE_HEAD_RE.test(line.text)) open.push(line);
    else if (line.text.trim() === TOGGLE_CLOSE && open.length > 0) {
      const head = open.pop();
      blocks.push({ from: head.from, to: line.to, list: false, toggle: true });
      boundaries.add(head.number).add(n);
    }
  }
  return { blocks, boundaries };
}

/** Pushes the children of `node` that `keep` accepts onto `pending`, the first one last (on top). */
function pushChildren(node, pending, keep = () => true) {
  for (let child = node.lastChild; child; child = child.prevSibling) if (keep(child)) pending.push(child);
}

/** Every `EditorBlock` of the state ({from, to, list, toggle, tight?}), sorted by start, outer first. */
export function listBlocks(state) {
  const { doc } = state;
  const bodyStart = frontMatterEnd(state);
  const firstBodyLine = bodyStart > 0 ? doc.lineAt(bodyStart).number + 1 : 1;
  const toggles = toggleBlocks(doc, firstBodyLine);
  const blocks = [];
  const tree = ensureSyntaxTree(state, doc.length, PARSE_BUDGET_MS) ?? syntaxTree(state);

  const visit = (node, pending) => {
    if (node.to <= bodyStart) return;
    if (node.name === 'ListItem') {
      const [first, last] = spanLines(doc, node.from, node.to);
      blocks.push({ from: first.from, to: last.to, list: true, toggle: false });
      pushChildren(node, pending);
      return;
    }
    if (LIST_NODES.has(node.name)) {
      pushChildren(node, pending, (item) => item.name === 'ListItem');
      return;
    }
    if (node.parent?.name === 'ListItem') return;
    const [first, last] = spanLines(doc, bodyStart > 0 ? Math.max(node.from, bodyStart + 1) : node.from, node.to);
    for (let n = first.number; n <= last.number; n += 1) if (toggles.boundaries.has(n)) return;
    if (node.name === 'Paragraph' && last.number > first.number) {
      for (let n = first.number; n <= last.number; n += 1) {
        const line = doc.line(n);
        if (!isBlank(line)) blocks.push({ from: line.from, to: line.to, list: false, toggle: false, tight: true });
      }
      return;
    }
    blocks.push({ from: first.from, to: last.to, list: false, toggle: false });
  };
  // A stack of the nodes still to visit, in document order from its top: lists nest without bound.
  const pending = [];
  pushChildren(tree.topNode, pending);
  while (pending.length > 0) visit(pending.pop(), pending);
  blocks.push(...toggles.blocks);

  const covered = new Uint8Array(doc.lines + 1);
  for (const block of blocks) {
    const last = doc.lineAt(block.to).number;
    for (let n = doc.lineAt(block.from).number; n <= last; n += 1) covered[n] = 1;
  }
  for (let n = firstBodyLine; n <= doc.lines; n += 1) {
    const line = doc.line(n);
    if (covered[n] || isBlank(line) || line.text.trim() === TOGGLE_CLOSE) continue;
    blocks.push({ from: line.from, to: line.to, list: LIST_LINE_RE.test(line.text), toggle: false });
  }
  return blocks.sort((a, b) => a.from - b.from || b.to - a.to);
}

/** The innermost block holding the position, or null. */
export function blockAt(blocks, pos) {
  let found = null;
  for (const block of blocks) {
    if (block.from > pos) break;
    if (block.to >= pos && (!found || block.from >= found.from)) found = block;
  }
  return found;
}

/** The bodies of the toggles that the live preview shows closed, as [after head line, end] pairs. */
export function closedToggleBodies(state, blocks) {
  return blocks
    .filter((block) => block.toggle && isToggleClosed(state, block.from))
    .map((block) => [state.doc.lineAt(block.from).to, block.to]);
}

/** Whether a position lies in one of the bodies of `closedToggleBodies`. */
export const inBodies = (bodies, pos) => bodies.some(([after, end]) => pos > after && pos <= end);

/** Whether the position lies in the body of a toggle that the live preview shows closed. */
export function isInClosedToggle(state, blocks, pos) {
  return inBodies(closedToggleBodies(state, blocks), pos);
}
