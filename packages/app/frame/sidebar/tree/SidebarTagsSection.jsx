import { TagIcon } from '../../../ui/icons.jsx';
import { CollapsibleSection } from './CollapsibleSection.jsx';
import { rowIndent } from './indent.js';
import { RowWindow } from './RowWindow.jsx';
import { useHeldRow } from './tree-viewport.js';

/** The tag tree as rows; a click filters the search by the tag. None without tags. */
export function SidebarTagsSection({ rows, open, onToggle, onQueryChange }) {
  if (rows.length === 0) return null;
  return (
    <CollapsibleSection title=" Tags" open={open} onToggle={onToggle}>
      <RowWindow items={rows} rowKey={tagRowKey} renderRow={({ node, depth }) => <TagRow key={node.full} node={node} depth={depth} onQueryChange={onQueryChange} />} />
    </CollapsibleSection>
  );
}

const tagRowKey = (row) => `#${row.node.full}`;

function TagRow({ node, depth, onQueryChange }) {
  const held = useHeldRow(`#${node.full}`);
  return (
    <button
      type="button"
      className="tree-item tag"
      style={rowIndent(depth)}
      title={`#${node.full}`}
      onFocus={held.hold}
      onBlur={held.release}
      onClick={() => onQueryChange(`#${node.full}`)}
    >
      <TagIcon className="tree-icon" />
      <span className="tree-label">{node.name}</span>
      <span className="tree-count">{node.count}</span>
    </button>
  );
}
