import { CollapsibleSection } from './CollapsibleSection.jsx';
import { NoteRows } from './NoteRows.jsx';

/** "Archivées (n)": the archived notes, selectable, closed at first. None without them. */
export function ArchiveSection({ open, onToggle, tree }) {
  const notes = tree.data.archived;
  if (notes.length === 0) return null;
  return (
    <CollapsibleSection title={` Archivées (${notes.length})`} open={open} onToggle={onToggle}>
      <NoteRows notes={notes} selectable archived tree={tree} />
    </CollapsibleSection>
  );
}
