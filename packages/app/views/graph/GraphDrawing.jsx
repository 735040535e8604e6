/**
 * The SVG drawing: one path per group of links (`edgeGroups`), then per node a placed group holding
 * the node's group with its circle and label (written by `createNodeLayer`).
 */
import { useLayoutEffect, useRef } from 'react';
import { createNodeLayer, nodeGroupAt } from './node-layer.js';

/**
 * Writes the node groups of `nodes` into the group of `holderRef` before the paint, and calls
 * `onNodeDown(event, node, group)` on a press on one and `onHover(id or null)` as the mouse
 * enters and leaves one, in the order of React's enter and leave events.
 */
function useNodeLayer(holderRef, nodes, highlight, onNodeDown, onHover) {
  const layerRef = useRef(null);
  const handlersRef = useRef(null);
  handlersRef.current = { onNodeDown, onHover };

  useLayoutEffect(() => {
    const holder = holderRef.current;
    const layer = createNodeLayer(holder);
    layerRef.current = layer;
    const inside = (target) => typeof target?.nodeType === 'number' && holder.contains(target);
    const nodeAt = (target) => {
      const group = inside(target) ? nodeGroupAt(holder, target) : null;
      return group ? { group, node: layer.nodeOf(group) } : null;
    };
    const onPointerDown = (event) => {
      const at = nodeAt(event.target);
      if (at?.node) handlersRef.current.onNodeDown(event, at.node, at.group);
    };
    const cross = (from, to) => {
      if (from?.group === to?.group) return;
      if (from?.node) handlersRef.current.onHover(null);
      if (to?.node) handlersRef.current.onHover(to.node.id);
    };
    // A move between two elements of the holder is heard as it leaves the first; one coming from
    // outside the holder only as it arrives.
    const onMouseOut = (event) => cross(nodeAt(event.target), nodeAt(event.relatedTarget));
    const onMouseOver = (event) => {
      if (!inside(event.relatedTarget)) cross(null, nodeAt(event.target));
    };
    holder.addEventListener('pointerdown', onPointerDown);
    holder.addEventListener('mouseout', onMouseOut);
    holder.addEventListener('mouseover', onMouseOver);
    return () => {
      holder.removeEventListener('pointerdown', onPointerDown);
      holder.removeEventListener('mouseout', onMouseOut);
      holder.removeEventListener('mouseover', onMouseOver);
      layerRef.current = null;
    };
  }, [holderRef]);

  const { hoveredId, circle, filter } = highlight;
  useLayoutEffect(() => {
    layerRef.current.sync(nodes, { hoveredId, circle, filter });
  }, [nodes, hoveredId, circle, filter]);
}

export function GraphDrawing({ shown, edges, highlight, refs, onBackgroundDown, onNodeDown, onHover }) {
  useNodeLayer(refs.nodes, shown.nodes, highlight, onNodeDown, onHover);
  return (
    <svg ref={refs.svg} className="graph-svg" onPointerDown={onBackgroundDown}>
      <g ref={refs.zoom}>
        <g ref={refs.edges} className="graph-edges">
          {edges.map((group) => (
            <path key={group.key} className={group.name} />
          ))}
        </g>
        {/* The outer group of a node only carries the place written on every tick: bare, it costs
            the least style work, and the node's own group (with its transitions) is left alone. */}
        <g ref={refs.nodes} className="graph-nodes" />
      </g>
    </svg>
  );
}
