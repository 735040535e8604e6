/** The notes a first start puts into an empty workspace. */
import { createFolder, createNote } from './store.js';
import { GUIDE_NOTE, MEETING_TEMPLATE, WELCOME_NOTE } from './seed-texts.js';

export const TEMPLATES_FOLDER = 'Modèles';

/** Creates the templates folder with the meeting template, the guide and the welcome note; returns the welcome note's id. */
export function seedWorkspace() {
  const folderId = createFolder(TEMPLATES_FOLDER, null);
  createNote({ title: 'Réunion', content: MEETING_TEMPLATE, folderId });
  createNote({ title: "Guide d'Orvanne Notes", content: GUIDE_NOTE });
  return createNote({ title: 'Bienvenue dans Orvanne Notes', content: WELCOME_NOTE });
}
