import { CollapsibleSection } from './CollapsibleSection.jsx';
import { NoteRow } from './NoteRow.jsx';

/** "Archivées (n)": the archived notes, selectable, closed at first. None without them. */
export function ArchiveSection({ open, onToggle, tree }) {
  const notes = tree.data.archived;
  if (notes.length === 0) return null;
  return (
    <CollapsibleSection title={` Archivées (${notes.length})`} open={open} onToggle={onToggle}>
      {notes.map((note) => (
        <NoteRow key={note.id} note={note} selectable archived tree={tree} />
      ))}
    </CollapsibleSection>
  );
}
