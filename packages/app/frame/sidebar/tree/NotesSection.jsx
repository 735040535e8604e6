import { shortcutLabel } from '../../shortcut-match.js';
import { FolderRow } from './FolderRow.jsx';
import { NoteRows } from './NoteRows.jsx';
import { ROOT_DROP_TARGET } from './use-note-drop.js';

/** "Notes": the root folders and root notes; the drop target for moving notes to the root. */
export function NotesSection({ tree }) {
  return (
    <section className={tree.dropTarget === ROOT_DROP_TARGET ? 'drag-over-root' : undefined} {...tree.dropTargetProps(ROOT_DROP_TARGET)}>
      <h3 className="section-title">Notes</h3>
      {tree.data.subfolders(null).map((folder) => (
        <FolderRow key={folder.id} folder={folder} depth={0} tree={tree} />
      ))}
      <NoteRows notes={tree.data.notesIn(null)} depth={0} selectable tree={tree} />
      {!tree.data.hasLiveNotes && (
        <p className="empty-hint">
          Aucune note. Créez-en une avec <kbd>{shortcutLabel('newNote')}</kbd>.
        </p>
      )}
    </section>
  );
}
