// The items of the note header's "more" menu.
import { MENU_SEPARATOR, moveNote, noteMenuActions as actions } from '../actions/note-actions.js';
import { FolderInputIcon, KanbanIcon } from '../ui/icons.jsx';
import { exportNotePdf } from '../pdf/pdf-export.js';

/** Folders offered as move targets besides the root. */
export const NOTE_MENU_MAX_FOLDERS = 7;

/**
 * The menu of the open note. `folders` is `listFolders()` (sorted by name), `pathOf` gives a
 * folder's names from the root; `onDeleted` runs once the note is deleted; `onSendToKanban` opens
 * the dialog that sends the note to a board; `onOpenHistory` the note's version history.
 */
export function noteViewMenuItems(note, folders, pathOf, { onDeleted, onSendToKanban, onOpenHistory } = {}) {
  const moveTargets = [
    { label: 'Racine', icon: <FolderInputIcon />, onClick: () => moveNote(note, null) },
    ...folders.slice(0, NOTE_MENU_MAX_FOLDERS).map((folder) => ({
      label: pathOf(folder.id).join(' / '),
      icon: <FolderInputIcon />,
      onClick: () => moveNote(note, folder.id),
    })),
  ];
  return [
    actions.history(note, { onOpen: onOpenHistory }),
    { label: 'Envoyer vers un Kanban…', icon: <KanbanIcon />, onClick: onSendToKanban },
    MENU_SEPARATOR,
    actions.exportPdf(note, { onExport: exportNotePdf }),
    actions.exportMarkdown(note),
    MENU_SEPARATOR,
    ...(folders.length > 0 ? [{ label: 'Déplacer vers…' }] : []),
    ...moveTargets,
    MENU_SEPARATOR,
    actions.archive(note),
    actions.delete(note, { onDeleted }),
  ];
}
