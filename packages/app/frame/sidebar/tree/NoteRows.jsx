import { NoteRow } from './NoteRow.jsx';
import { RowWindow } from './RowWindow.jsx';
import { noteSelKey } from '../selection/selection.js';

const noteId = (note) => note.id;

/** A run of note rows of one kind, rendered where the tree shows them. */
export function NoteRows({ notes, depth = 0, selectable = false, archived = false, tree }) {
  return (
    <RowWindow
      items={notes}
      rowKey={noteId}
      selectionKey={selectable ? (note) => noteSelKey(note.id) : undefined}
      renderRow={(note) => <NoteRow key={note.id} note={note} depth={depth} selectable={selectable} archived={archived} tree={tree} />}
    />
  );
}
