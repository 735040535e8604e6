import { createFolder, createNote, deleteFolder, renameFolder } from '../../../workspace/notes/store.js';
import { FolderPlusIcon, PencilIcon, PlusIcon, TrashIcon } from '../../../ui/icons.jsx';
import { askFolderName } from './ask-folder-name.js';
import { askDeleteFolderTree } from './delete-questions.js';

/** The context menu items of a folder row; `onOpenFolder` opens the folder in the tree. */
export function folderMenuItems(folder, { onOpenNote, onOpenFolder }) {
  return [
    { label: 'Nouvelle note ici', icon: <PlusIcon />, onClick: () => onOpenNote(createNote({ folderId: folder.id })) },
    {
      label: 'Nouveau sous-dossier',
      icon: <FolderPlusIcon />,
      onClick: async () => {
        const name = await askFolderName({ title: 'Nouveau sous-dossier', placeholder: 'Nom du dossier' });
        if (!name) return;
        createFolder(name, folder.id);
        onOpenFolder(folder.id);
      },
    },
    {
      label: 'Renommer',
      icon: <PencilIcon />,
      onClick: async () => {
        const name = await askFolderName({ title: 'Renommer le dossier', defaultValue: folder.name });
        if (name) renameFolder(folder.id, name);
      },
    },
    { separator: true },
    { label: 'Supprimer le dossier et tout son contenu', icon: <TrashIcon />, danger: true, onClick: () => askDeleteFolderTree(folder) },
    { label: 'Supprimer (contenu conservé)', icon: <TrashIcon />, danger: true, onClick: () => deleteFolder(folder.id) },
  ];
}
