import { NoteRows } from './NoteRows.jsx';

/** A titled list of note rows that are not selectable ("Épinglées", "Favoris"); none when empty. */
export function NoteListSection({ title, notes, tree }) {
  if (notes.length === 0) return null;
  return (
    <section>
      <h3 className="section-title">{title}</h3>
      <NoteRows notes={notes} depth={0} tree={tree} />
    </section>
  );
}
