/** Pan on the drawing's background and press, click or drag on a node. */
import { useCallback } from 'react';
import { followPointer } from './follow-pointer.js';

/** Travel in px under which a press on a node is still a click. */
export const DRAG_THRESHOLD = 4;
const DRAG_ALPHA_TARGET = 0.3;

export function useGraphPointer({ transform, setAlphaTarget, onOpenNote }) {
  const onBackgroundDown = useCallback(
    (event) => {
      if (event.target !== event.currentTarget || event.button !== 0) return;
      const start = { x: event.clientX, y: event.clientY, from: transform.transformRef.current };
      followPointer(event.currentTarget, event, {
        move: (move) => transform.place({ ...start.from, x: start.from.x + move.clientX - start.x, y: start.from.y + move.clientY - start.y }),
        end: () => {},
      });
    },
    [transform],
  );

  /** A press on the node group `group` of `node`. */
  const onNodeDown = useCallback(
    (event, node, group) => {
      if (event.button !== 0) return;
      event.stopPropagation();
      const start = { x: event.clientX, y: event.clientY };
      let dragging = false;
      followPointer(group, event, {
        move: (move) => {
          if (!dragging && Math.hypot(move.clientX - start.x, move.clientY - start.y) < DRAG_THRESHOLD) return;
          if (!dragging) {
            dragging = true;
            setAlphaTarget(DRAG_ALPHA_TARGET);
          }
          const at = transform.toLayout(move.clientX, move.clientY);
          node.fx = at.x;
          node.fy = at.y;
        },
        end: (_release, released) => {
          if (dragging) {
            node.fx = null;
            node.fy = null;
            setAlphaTarget(0);
          } else if (released) {
            onOpenNote(node.id);
          }
        },
      });
    },
    [onOpenNote, setAlphaTarget, transform],
  );

  return { onBackgroundDown, onNodeDown };
}
