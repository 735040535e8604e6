import { TagIcon } from '../../ui/icons.jsx';
import { CollapsibleSection } from './CollapsibleSection.jsx';
import { rowIndent } from './indent.js';

/** The tag tree as rows; a click filters the search by the tag. None without tags. */
export function TagsSection({ rows, open, onToggle, onQueryChange }) {
  if (rows.length === 0) return null;
  return (
    <CollapsibleSection title=" Tags" open={open} onToggle={onToggle}>
      {rows.map(({ node, depth }) => (
        <button
          key={node.full}
          type="button"
          className="tree-item tag"
          style={rowIndent(depth)}
          title={`#${node.full}`}
          onClick={() => onQueryChange(`#${node.full}`)}
        >
          <TagIcon className="tree-icon" />
          <span className="tree-label">{node.name}</span>
          <span className="tree-count">{node.count}</span>
        </button>
      ))}
    </CollapsibleSection>
  );
}
