/**
 * What can be done to one note, wherever it is offered: the note view's menu, the sidebar's menu
 * and the palette list these actions instead of writing them again.
 */
import { createElement } from 'react';
import { deleteNote, downloadTextFile, exportNoteMarkdown, updateNote } from '../workspace/notes/store.js';
import { confirmDialog } from '../ui/dialogs.js';
import { ArchiveIcon, DownloadIcon, HistoryIcon, PinIcon, PrinterIcon, StarIcon, TrashIcon } from '../ui/icons.jsx';

export const UNTITLED = 'Sans titre';
/** The tooltip of an action whose feature is not built yet. */
export const NOT_AVAILABLE_YET = 'Pas encore disponible';

const icon = (Icon) => createElement(Icon);

/** Downloads the note as a Markdown file; false when the note no longer exists. */
export function exportNoteAsMarkdown(noteId) {
  const file = exportNoteMarkdown(noteId);
  if (!file) return false;
  downloadTextFile(file.filename, file.content);
  return true;
}

/** The question asked before a note is deleted. */
export function deleteNoteQuestion(note) {
  return {
    title: 'Supprimer la note ?',
    message: `« ${note.title || UNTITLED} » sera supprimée définitivement, y compris sur les appareils synchronisés.`,
    confirmLabel: 'Supprimer',
    danger: true,
  };
}

/** Asks, then deletes the note; resolves whether it was deleted. */
export async function askDeleteNote(note) {
  const confirmed = await confirmDialog(deleteNoteQuestion(note));
  if (confirmed) deleteNote(note.id);
  return confirmed;
}

/** Archives the note, or brings it back from the archive. */
export function toggleArchived(note) {
  updateNote(note.id, { archived: !note.archived });
}

/** Pins the note, or unpins it. */
export function togglePinned(note) {
  updateNote(note.id, { pinned: !note.pinned });
}

/** Marks the note as a favourite, or no longer. */
export function toggleFavorite(note) {
  updateNote(note.id, { favorite: !note.favorite });
}

/** Moves the note into a folder (null: the root). */
export function moveNote(note, folderId) {
  updateNote(note.id, { folderId });
}

/**
 * The actions as rows of a context menu, by name; each takes the note as it is now. `history` runs
 * `onOpen`, since the dialog belongs to whoever shows the menu, and `exportPdf` runs `onExport`, since
 * the export lives above this layer. `delete` calls `onDeleted` once the note is gone.
 */
export const noteMenuActions = Object.freeze({
  history: (note, { onOpen } = {}) => ({ label: 'Historique des versions…', icon: icon(HistoryIcon), onClick: () => onOpen?.(note.id) }),
  exportPdf: (note, { onExport } = {}) => ({ label: 'Exporter en PDF', icon: icon(PrinterIcon), onClick: () => onExport?.(note.id) }),
  exportMarkdown: (note) => ({ label: 'Exporter en .md', icon: icon(DownloadIcon), onClick: () => exportNoteAsMarkdown(note.id) }),
  pin: (note) => ({ label: note.pinned ? 'Désépingler' : 'Épingler', icon: icon(PinIcon), onClick: () => togglePinned(note) }),
  favorite: (note) => ({
    label: note.favorite ? 'Retirer des favoris' : 'Ajouter aux favoris',
    icon: icon(StarIcon),
    onClick: () => toggleFavorite(note),
  }),
  archive: (note) => ({ label: note.archived ? 'Désarchiver' : 'Archiver', icon: icon(ArchiveIcon), onClick: () => toggleArchived(note) }),
  delete: (note, { onDeleted } = {}) => ({
    label: 'Supprimer définitivement',
    icon: icon(TrashIcon),
    danger: true,
    onClick: async () => {
      if (await askDeleteNote(note)) onDeleted?.();
    },
  }),
});

/** The separator row between groups of a menu. */
export const MENU_SEPARATOR = Object.freeze({ separator: true });
