import { MENU_SEPARATOR, noteMenuActions as actions } from '../../../actions/note-actions.js';

/** The context menu items of a note row. */
export function sidebarNoteMenuItems(note) {
  return [actions.pin(note), actions.favorite(note), actions.exportMarkdown(note), MENU_SEPARATOR, actions.archive(note), actions.delete(note)];
}
