import { ArchiveSection } from './ArchiveSection.jsx';
import { NoteListSection } from './NoteListSection.jsx';
import { NotesSection } from './NotesSection.jsx';
import { SidebarTagsSection } from './SidebarTagsSection.jsx';

/** The tree's sections in order: pinned, favourites, notes, tags, archive. */
export function TreeSections({ tree, tagRows, sections, onQueryChange }) {
  return (
    <>
      <NoteListSection title="Épinglées" notes={tree.data.pinned} tree={tree} />
      <NoteListSection title="Favoris" notes={tree.data.favorites} tree={tree} />
      <NotesSection tree={tree} />
      <SidebarTagsSection rows={tagRows} open={sections.tags} onToggle={() => sections.toggle('tags')} onQueryChange={onQueryChange} />
      <ArchiveSection open={sections.archive} onToggle={() => sections.toggle('archive')} tree={tree} />
    </>
  );
}
