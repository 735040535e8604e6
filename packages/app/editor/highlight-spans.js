// The highlighted spans of a syntax tree, as `highlightTree` of @lezer/highlight gives them, found
// by a walk that keeps its own stack: the library's walk recurses once per level of the tree, so a
// note nested thousands of levels deep (quotes in quotes, lists in lists) overflows the call stack.
import { NodeProp } from '@lezer/common';
import { getStyleTags } from '@lezer/highlight';

// What a frame of the walk does when it is next on top of the stack.
const CHILDREN = 0;
const CHILD_DONE = 1;
const OVERLAY_RANGE = 2;
const OVERLAY_CHILD = 3;
const OVERLAY_CHILD_DONE = 4;
const OVERLAY_GAP = 5;
const OVERLAY_INNER_DONE = 6;

function tagClasses(highlighters, tags) {
  let result = null;
  for (const highlighter of highlighters) {
    const value = highlighter.style(tags);
    if (value) result = result ? `${result} ${value}` : value;
  }
  return result;
}

/**
 * Calls `putStyle(from, to, classes)` for the highlighted spans of `tree` between `from` and `to`,
 * in order: the very spans, with the same classes, that `highlightTree` gives.
 */
export function highlightSpans(tree, highlighter, putStyle, from = 0, to = tree.length) {
  const all = Array.isArray(highlighter) ? highlighter : [highlighter];
  let at = from;
  let current = '';
  const flush = (end) => {
    if (end > at && current) putStyle(at, end, current);
  };
  const startSpan = (pos, cls) => {
    if (cls === current) return;
    flush(pos);
    if (pos > at) at = pos;
    current = cls;
  };

  const stack = [];
  // Enters the node at `cursor` as the library's `highlightRange` does, pushing the frame that
  // walks its children; the caller's own step after the call runs once that frame is done.
  const enter = (cursor, rangeFrom, rangeTo, inherited, highlighters) => {
    const { type, from: start, to: end } = cursor;
    if (start >= rangeTo || end <= rangeFrom) return;
    if (type.isTop) highlighters = all.filter((h) => !h.scope || h.scope(type));
    let cls = inherited;
    const rule = getStyleTags(cursor);
    const tagCls = rule ? tagClasses(highlighters, rule.tags) : null;
    if (tagCls) {
      if (cls) cls += ' ';
      cls += tagCls;
      if (rule.inherit) inherited += (inherited ? ' ' : '') + tagCls;
    }
    startSpan(Math.max(rangeFrom, start), cls);
    if (rule?.opaque) return;
    const mounted = cursor.tree && cursor.tree.prop(NodeProp.mounted);
    const frame = { cursor, from: rangeFrom, to: rangeTo, inherited, highlighters, cls };
    if (mounted && mounted.overlay) {
      Object.assign(frame, {
        step: OVERLAY_RANGE,
        start,
        end,
        overlay: mounted.overlay,
        inner: cursor.node.enter(mounted.overlay[0].from + start, 1),
        innerHighlighters: all.filter((h) => !h.scope || h.scope(mounted.tree.type)),
        hasChild: cursor.firstChild(),
        index: 0,
        pos: start,
      });
      stack.push(frame);
    } else if (cursor.firstChild()) {
      if (mounted) frame.inherited = '';
      frame.step = CHILDREN;
      stack.push(frame);
    }
  };

  enter(tree.cursor(), from, to, '', all);
  while (stack.length > 0) {
    const frame = stack[stack.length - 1];
    const { cursor } = frame;
    switch (frame.step) {
      case CHILD_DONE:
        startSpan(Math.min(frame.to, cursor.to), frame.cls);
        if (!cursor.nextSibling()) {
          cursor.parent();
          stack.pop();
          break;
        }
      // falls through: the next sibling is entered
      case CHILDREN: {
        let more = true;
        while (more && cursor.to <= frame.from) more = cursor.nextSibling();
        if (!more || cursor.from >= frame.to) {
          cursor.parent();
          stack.pop();
          break;
        }
        frame.step = CHILD_DONE;
        enter(cursor, frame.from, frame.to, frame.inherited, frame.highlighters);
        break;
      }
      case OVERLAY_RANGE: {
        const next = frame.index < frame.overlay.length ? frame.overlay[frame.index] : null;
        frame.next = next;
        frame.nextPos = next ? next.from + frame.start : frame.end;
        frame.rangeFrom = Math.max(frame.from, frame.pos);
        frame.rangeTo = Math.min(frame.to, frame.nextPos);
        frame.step = frame.rangeFrom < frame.rangeTo && frame.hasChild ? OVERLAY_CHILD : OVERLAY_GAP;
        break;
      }
      case OVERLAY_CHILD:
        if (cursor.from < frame.rangeTo) {
          frame.step = OVERLAY_CHILD_DONE;
          enter(cursor, frame.rangeFrom, frame.rangeTo, frame.inherited, frame.highlighters);
        } else {
          frame.step = OVERLAY_GAP;
        }
        break;
      case OVERLAY_CHILD_DONE:
        startSpan(Math.min(frame.rangeTo, cursor.to), frame.cls);
        frame.step = cursor.to >= frame.nextPos || !cursor.nextSibling() ? OVERLAY_GAP : OVERLAY_CHILD;
        break;
      case OVERLAY_GAP: {
        const { next } = frame;
        if (!next || frame.nextPos > frame.to) {
          if (frame.hasChild) cursor.parent();
          stack.pop();
          break;
        }
        frame.pos = next.to + frame.start;
        if (frame.pos > frame.from) {
          frame.step = OVERLAY_INNER_DONE;
          const gapFrom = Math.max(frame.from, next.from + frame.start);
          enter(frame.inner.cursor(), gapFrom, Math.min(frame.to, frame.pos), '', frame.innerHighlighters);
        } else {
          frame.index += 1;
          frame.step = OVERLAY_RANGE;
        }
        break;
      }
      case OVERLAY_INNER_DONE:
        startSpan(Math.min(frame.to, frame.pos), frame.cls);
        frame.index += 1;
        frame.step = OVERLAY_RANGE;
        break;
      default:
        throw new Error(`unknown highlight step ${frame.step}`);
    }
  }
  flush(to);
}
