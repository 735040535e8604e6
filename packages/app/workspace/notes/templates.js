/** Template notes: the notes of the folder "Modèles", and new notes made from them. */
import { createNote, getNoteContent, listFolders, listNotes } from './store.js';
import { TEMPLATES_FOLDER } from './first-start.js';

export const TEMPLATE_DATE_PLACEHOLDER = '{date}';

/** The non-archived notes directly in the first folder named exactly "Modèles", in list order. */
export function listTemplates() {
  const folder = listFolders().find((f) => f.name === TEMPLATES_FOLDER);
  if (!folder) return [];
  return listNotes().filter((note) => note.folderId === folder.id && !note.archived);
}

/**
 * Creates a note at the root from a template: its text with every "{date}" replaced by the
 * date as fr-FR writes it (07/03/2025), titled "<template> — <date>"; returns the new id.
 */
export function createNoteFromTemplate(template, now = new Date()) {
  const date = now.toLocaleDateString('fr-FR');
  const content = getNoteContent(template.id).replaceAll(TEMPLATE_DATE_PLACEHOLDER, date);
  return createNote({ title: `${template.title} — ${date}`, content, folderId: null });
}
