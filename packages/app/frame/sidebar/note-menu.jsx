import { downloadTextFile, exportNoteMarkdown, updateNote } from '../../workspace/store.js';
import { ArchiveIcon, DownloadIcon, PinIcon, StarIcon, TrashIcon } from '../../ui/icons.jsx';
import { askDeleteNote } from './delete-questions.js';

function exportNote(id) {
  const exported = exportNoteMarkdown(id);
  if (exported) downloadTextFile(exported.filename, exported.content);
}

/** The context menu items of a note row. */
export function noteMenuItems(note) {
  return [
    {
      label: note.pinned ? 'Désépingler' : 'Épingler',
      icon: <PinIcon />,
      onClick: () => updateNote(note.id, { pinned: !note.pinned }),
    },
    {
      label: note.favorite ? 'Retirer des favoris' : 'Ajouter aux favoris',
      icon: <StarIcon />,
      onClick: () => updateNote(note.id, { favorite: !note.favorite }),
    },
    { label: 'Exporter en .md', icon: <DownloadIcon />, onClick: () => exportNote(note.id) },
    { separator: true },
    {
      label: note.archived ? 'Désarchiver' : 'Archiver',
      icon: <ArchiveIcon />,
      onClick: () => updateNote(note.id, { archived: !note.archived }),
    },
    { label: 'Supprimer définitivement', icon: <TrashIcon />, danger: true, onClick: () => askDeleteNote(note) },
  ];
}
