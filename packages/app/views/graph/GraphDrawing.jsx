/**
 * The SVG drawing: one path per group of links (`edgeGroups`), then per node a placed group holding
 * the node's group with its circle and label.
 */
import { nodeClass } from './graph-highlight.js';
import { graphNodeRadius } from './graph-geometry.js';

const LABEL_GAP = 15;

export function GraphDrawing({ shown, edges, highlight, refs, onBackgroundDown, onNodeDown, onHover }) {
  return (
    <svg ref={refs.svg} className="graph-svg" onPointerDown={onBackgroundDown}>
      <g ref={refs.zoom}>
        <g ref={refs.edges} className="graph-edges">
          {edges.map((group) => (
            <path key={group.key} className={group.name} />
          ))}
        </g>
        <g ref={refs.nodes} className="graph-nodes">
          {shown.nodes.map((node) => {
            const radius = graphNodeRadius(node.links);
            // The outer group only carries the place written on every tick: bare, it costs the
            // least style work, and the node's own group (with its transitions) is left alone.
            return (
              <g key={node.id}>
                <g
                  className={nodeClass(node, highlight)}
                  onPointerDown={(event) => onNodeDown(event, node)}
                  onMouseEnter={() => onHover(node.id)}
                  onMouseLeave={() => onHover(null)}
                >
                  <circle r={radius} style={{ '--graph-node-r': `${radius}px` }} />
                  <text dy={radius + LABEL_GAP}>{node.title}</text>
                </g>
              </g>
            );
          })}
        </g>
      </g>
    </svg>
  );
}
