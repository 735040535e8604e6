/** The store: the only way the interface reads and changes notes and folders. */
export { workspaceDoc, notesMap, foldersMap, contentsMap, attachmentsMap, boardsMap, transact } from '../document/doc.js';
export { newId } from '../document/ids.js';
export {
  DEFAULT_NOTE_TITLE,
  createNote,
  deleteNote,
  updateNote,
  touchNote,
  getNote,
  listNotes,
  getNoteText,
  getNoteContent,
  setNoteContent,
  findNoteByTitle,
  resolveNoteByTitle,
} from './notes.js';
export {
  createFolder,
  renameFolder,
  deleteFolder,
  collectFolderSubtree,
  collectSelection,
  deleteFolderTree,
  deleteSelection,
  moveNotes,
  listFolders,
  folderPath,
} from './folders.js';
export { IMPORTED_NOTE_TITLE, exportNoteMarkdown, downloadTextFile, importMarkdownFiles } from './markdown-files.js';
