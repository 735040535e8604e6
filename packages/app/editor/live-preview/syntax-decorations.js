// The decorations read from the Markdown syntax tree: headings, marks, lists, tasks, images,
// inline code, quotes, rules, and tables and fenced code rendered as blocks.
import { IterMode } from '@lezer/common';
import { syntaxTree } from '@codemirror/language';
import { BulletWidget } from './widgets/bullet-widget.js';
import { HorizontalRuleWidget } from './widgets/horizontal-rule-widget.js';
import { ImageWidget } from './widgets/image-widget.js';
import { RenderedBlockWidget } from './widgets/rendered-block-widget.js';
import { TaskCheckboxWidget } from './widgets/task-checkbox-widget.js';

/** Syntax marks hidden off the caret lines. */
export const HIDDEN_MARK_NODES = new Set([
  'HeaderMark',
  'EmphasisMark',
  'StrikethroughMark',
  'CodeMark',
  'LinkMark',
  'QuoteMark',
  'SubscriptMark',
  'SuperscriptMark',
]);

const IMAGE_RE = /^!\[([^\]]*)\]\(([^)\s]+)/;
const CHECKED_RE = /\[[xX]\]/;
const HEADING_PREFIX = 'ATXHeading';
const HORIZONTAL_RULE = new HorizontalRuleWidget();
const BULLET = new BulletWidget();

/** The end of a block whose node ends at `end`: the end of that line, or of the previous one at a line start. */
export function blockEnd(doc, end) {
  const line = doc.lineAt(end);
  return end === line.from && end > 0 ? end - 1 : line.to;
}

function addListMark(node, out) {
  const item = node.node.parent;
  if (item?.parent?.name !== 'BulletList') return;
  if (item.getChild('Task')) out.hide(node.from, Math.min(node.to + 1, out.doc.lineAt(node.to).to));
  else out.replace(node.from, node.to, BULLET);
}

function addHiddenMark(node, name, out) {
  if (name === 'CodeMark' && node.node.parent?.name === 'FencedCode') return;
  const withSpace = (name === 'HeaderMark' || name === 'QuoteMark') && out.doc.sliceString(node.to, node.to + 1) === ' ';
  out.hide(node.from, withSpace ? node.to + 1 : node.to);
}

function addQuoteLines(doc, node, out) {
  const first = doc.lineAt(node.from).number;
  const last = doc.lineAt(blockEnd(doc, node.to)).number;
  for (let n = first; n <= last; n += 1) out.lineClass(doc.line(n).from, 'cm-lp-quote');
}

/** Renders a table or fence range as a block unless a caret is inside; answers whether it did. */
function addRenderedBlock(doc, from, to, kind, out, rendered) {
  if (out.touchesCaret(from, to)) return false;
  out.block(from, to, new RenderedBlockWidget(doc.sliceString(from, to), kind));
  rendered.push({ from, to });
  return true;
}

/**
 * Adds to `out` the decorations of the syntax nodes that start between `from` and `to`, none
 * ending by the front matter end `bodyStart`, and answers the ranges rendered as blocks, in order.
 */
export function addSyntaxDecorations(state, bodyStart, from, to, out) {
  const { doc } = state;
  const rendered = [];
  syntaxTree(state).iterate({
    from,
    to,
    mode: IterMode.IgnoreMounts,
    enter(node) {
      if (node.to <= bodyStart || node.from > to) return false;
      if (node.from < from || node.from < bodyStart) return undefined;
      const name = node.name;
      if (name.startsWith(HEADING_PREFIX)) {
        out.lineClass(doc.lineAt(node.from).from, `cm-lp-h${name.slice(HEADING_PREFIX.length)}`);
        return undefined;
      }
      switch (name) {
        case 'HorizontalRule':
          if (!out.touchesCaret(node.from, node.to)) out.replace(node.from, node.to, HORIZONTAL_RULE);
          return undefined;
        case 'Image': {
          if (out.touchesCaret(node.from, node.to)) return undefined;
          const image = IMAGE_RE.exec(doc.sliceString(node.from, node.to));
          if (image) out.replace(node.from, node.to, new ImageWidget(image[2], image[1]));
          return undefined;
        }
        case 'InlineCode':
          out.mark(node.from, node.to, 'cm-lp-code');
          return undefined;
        case 'ListMark':
          if (!out.touchesCaret(node.from)) addListMark(node, out);
          return undefined;
        case 'TaskMarker': {
          const checked = CHECKED_RE.test(doc.sliceString(node.from, node.to));
          // The box stands for the space after the marker too, so that no caret stops before that space.
          const to = node.to + (doc.sliceString(node.to, node.to + 1) === ' ' ? 1 : 0);
          out.replace(node.from, to, new TaskCheckboxWidget(checked, node.from));
          if (checked) out.lineClass(doc.lineAt(node.from).from, 'cm-lp-task-done');
          return undefined;
        }
        case 'Table':
          addRenderedBlock(doc, doc.lineAt(node.from).from, blockEnd(doc, node.to), 'table', out, rendered);
          return false;
        case 'FencedCode': {
          const lineStart = doc.lineAt(node.from).from;
          if (doc.sliceString(lineStart, node.from).trim() !== '') return false;
          return addRenderedBlock(doc, lineStart, blockEnd(doc, node.to), 'code', out, rendered) ? false : undefined;
        }
        case 'Blockquote':
          addQuoteLines(doc, node, out);
          return undefined;
        case 'URL': {
          const parent = node.node.parent?.name;
          if ((parent === 'Link' || parent === 'Image') && !out.touchesCaret(node.from, node.to)) out.hide(node.from, node.to);
          return undefined;
        }
        default:
          if (HIDDEN_MARK_NODES.has(name) && !out.touchesCaret(node.from, node.to)) addHiddenMark(node, name, out);
          return undefined;
      }
    },
  });
  return rendered;
}
