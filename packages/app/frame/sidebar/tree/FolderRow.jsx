import { ChevronIcon, FolderIcon } from '../../../ui/icons.jsx';
import { rowIndent } from './indent.js';
import { NoteRows } from './NoteRows.jsx';
import { folderSelKey } from '../selection/selection.js';

/** A folder's row, a drop target for notes; while open, its subfolders and notes below it. */
export function FolderRow({ folder, depth, tree }) {
  const key = folderSelKey(folder.id);
  const open = tree.isOpen(folder.id);
  const count = tree.data.count(folder.id);
  let className = 'tree-item folder';
  if (tree.dropTarget === folder.id) className += ' drag-over';
  if (tree.selection.has(key)) className += ' selected';
  return (
    <>
      <button
        type="button"
        className={className}
        style={rowIndent(depth)}
        title={folder.name}
        aria-expanded={open}
        data-selkey={key}
        onClick={(event) => tree.clickRow(event, key, () => tree.toggleFolder(folder.id))}
        onContextMenu={(event) => tree.openFolderMenu(event, folder)}
        {...tree.dropTargetProps(folder.id)}
      >
        <ChevronIcon open={open} className="tree-chevron" />
        <FolderIcon className="tree-icon" />
        <span className="tree-label">{folder.name}</span>
        <span className="tree-count">{count > 0 ? count : ''}</span>
      </button>
      {open && (
        <div role="group">
          {tree.data.subfolders(folder.id).map((child) => (
            <FolderRow key={child.id} folder={child} depth={depth + 1} tree={tree} />
          ))}
          <NoteRows notes={tree.data.notesIn(folder.id)} depth={depth + 1} selectable tree={tree} />
        </div>
      )}
    </>
  );
}
