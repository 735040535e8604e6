// Kept while the sidebar's search modules are edited; the menu is sidebar-note-menu.js.
export { sidebarNoteMenuItems as noteMenuItems } from './sidebar-note-menu.js';
