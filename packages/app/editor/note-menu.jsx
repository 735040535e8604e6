// The items of the note header's "more" menu.
import { ArchiveIcon, DownloadIcon, FolderInputIcon, HistoryIcon, PrinterIcon, TrashIcon } from '../ui/icons.jsx';

/** Folders offered as move targets besides the root. */
export const NOTE_MENU_MAX_FOLDERS = 7;

const NOT_AVAILABLE_YET = 'Pas encore disponible';
const SEPARATOR = { separator: true };

/**
 * The menu of a note. `folders` is `listFolders()` (sorted by name), `pathOf` gives a folder's
 * names from the root; `actions` holds exportMarkdown, moveTo(folderId), toggleArchived and remove.
 */
export function noteMenuItems(note, folders, pathOf, actions) {
  const moveTargets = [
    { label: 'Racine', icon: <FolderInputIcon />, onClick: () => actions.moveTo(null) },
    ...folders.slice(0, NOTE_MENU_MAX_FOLDERS).map((folder) => ({
      label: pathOf(folder.id).join(' / '),
      icon: <FolderInputIcon />,
      onClick: () => actions.moveTo(folder.id),
    })),
  ];
  return [
    { label: 'Historique des versions…', icon: <HistoryIcon />, disabled: true, title: NOT_AVAILABLE_YET },
    SEPARATOR,
    { label: 'Exporter en PDF', icon: <PrinterIcon />, disabled: true, title: NOT_AVAILABLE_YET },
    { label: 'Exporter en .md', icon: <DownloadIcon />, onClick: actions.exportMarkdown },
    SEPARATOR,
    ...(folders.length > 0 ? [{ label: 'Déplacer vers…' }] : []),
    ...moveTargets,
    SEPARATOR,
    { label: note.archived ? 'Désarchiver' : 'Archiver', icon: <ArchiveIcon />, onClick: actions.toggleArchived },
    { label: 'Supprimer définitivement', icon: <TrashIcon />, danger: true, onClick: actions.remove },
  ];
}
