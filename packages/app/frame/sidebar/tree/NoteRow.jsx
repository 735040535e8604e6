import { ArchiveIcon, FileTextIcon, PinIcon, StarIcon } from '../../../ui/icons.jsx';
import { NoteIcon } from '../../../ui/NoteIcon.jsx';
import { rowIndent } from './indent.js';
import { noteSelKey } from '../selection/selection.js';
import { useHeldRow } from './tree-viewport.js';

function rowClass(note, { archived, active, selected }) {
  let name = archived ? 'tree-item note archived' : 'tree-item note';
  if (active) name += ' active';
  if (selected) name += ' selected';
  return name;
}

function Badge({ note }) {
  if (note.pinned) return <PinIcon className="tree-badge" filled />;
  if (note.favorite) return <StarIcon className="tree-badge" filled />;
  return null;
}

/**
 * A note's row: in the folder tree and the archive it is `selectable`; archived rows show the
 * archive icon, no badge and no indentation of their own. Every note row can be dragged.
 */
export function NoteRow({ note, depth = 0, selectable = false, archived = false, tree }) {
  const key = noteSelKey(note.id);
  const open = () => tree.onOpenNote(note.id);
  const drag = tree.noteDragProps(note.id);
  // Kept rendered while focused or dragged, also when scrolled out of view.
  const held = useHeldRow(note.id);
  return (
    <button
      type="button"
      className={rowClass(note, { archived, active: note.id === tree.activeNoteId, selected: selectable && tree.selection.has(key) })}
      style={archived ? undefined : rowIndent(depth)}
      title={note.title}
      data-selkey={selectable ? key : undefined}
      draggable
      onFocus={held.hold}
      onBlur={held.release}
      onDragStart={(event) => {
        held.hold();
        drag.onDragStart(event);
      }}
      onDragEnd={(event) => {
        held.release();
        drag.onDragEnd(event);
      }}
      onClick={(event) => (selectable ? tree.clickRow(event, key, open) : tree.openUnselectable(note.id))}
      onContextMenu={(event) => tree.openNoteMenu(event, note)}
    >
      {archived ? (
        <ArchiveIcon className="tree-icon" />
      ) : (
        <NoteIcon icon={note.icon} size={16} className="tree-icon" fallback={<FileTextIcon className="tree-icon" />} />
      )}
      <span className="tree-label tree-label-file">
        <span className="tree-name">{note.title || 'Sans titre'}</span>
        {tree.showExt && <span className="tree-ext">.md</span>}
      </span>
      {!archived && <Badge note={note} />}
    </button>
  );
}
