/** The confirmations before a folder with its content or a selection is deleted. */
import { collectFolderSubtree, collectSelection, deleteFolderTree, deleteSelection } from '../../../workspace/notes/store.js';
import { confirmDialog } from '../../../ui/dialogs.js';
import { folderAndNoteParts, folderContentParts } from '../count-wording.js';

const SYNCED_TOO = 'y compris sur les appareils synchronisés.';

/** Asks with the counts of the folder's subtree, then deletes it whole; resolves whether it was. */
export async function askDeleteFolderTree(folder) {
  const { folderIds, noteIds } = collectFolderSubtree(folder.id);
  const parts = folderContentParts(Math.max(0, folderIds.length - 1), noteIds.length);
  const confirmed = await confirmDialog({
    title: 'Supprimer le dossier et son contenu ?',
    message: `« ${folder.name} » et tout son contenu (${parts}) seront supprimés définitivement, ${SYNCED_TOO}`,
    confirmLabel: 'Tout supprimer',
    danger: true,
  });
  if (confirmed) deleteFolderTree(folder.id);
  return confirmed;
}

/**
 * Asks with the counts of the selected folders' subtrees and notes, then deletes them all;
 * resolves whether anything was deleted. Nothing is asked for an empty selection.
 */
export async function askDeleteSelection({ folderIds, noteIds }) {
  if (folderIds.length === 0 && noteIds.length === 0) return false;
  const { folders, notes } = collectSelection({ folderIds, noteIds });
  const confirmed = await confirmDialog({
    title: 'Supprimer la sélection ?',
    message: `${folderAndNoteParts(folders.size, notes.size, ' et ')} (contenu des dossiers inclus) seront supprimés définitivement, ${SYNCED_TOO}`,
    confirmLabel: 'Supprimer',
    danger: true,
  });
  if (confirmed) deleteSelection({ folderIds, noteIds });
  return confirmed;
}
