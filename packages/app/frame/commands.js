/**
 * The frame's commands: the palette's rows (those with a `label`) and what the global shortcuts
 * do (those with a `shortcut`). Each one: `id`, `label`, `icon` (a component), `shortcut` (a
 * shortcut id of shortcut-match.js), `when` (whether the palette offers it now), `run` (the
 * action, given the frame) and `onKey` when the key does something else than the row (a flip
 * where the row only opens). A key works whatever `when` says: ⌘J sets the assistant's flag
 * even with no note open.
 */
import { createFolder, createNote } from '../workspace/notes/store.js';
import { syncMirrorNow } from '../workspace/mirror/mirror.js';
import { createNoteFromTemplate, listTemplates } from '../workspace/notes/templates.js';
import { isDesktopShell } from '../platform/desktop-shell.js';
import { promptDialog } from '../ui/dialogs.js';
import { exportNoteAsMarkdown } from '../actions/note-actions.js';
import { exportNotePdf } from '../pdf/pdf-export.js';
import {
  DownloadIcon,
  EyeIcon,
  FileTextIcon,
  FolderPlusIcon,
  MoonIcon,
  PanelLeftIcon,
  PanelRightIcon,
  PlusIcon,
  PrinterIcon,
  SettingsIcon,
  SparklesIcon,
  SunIcon,
  UploadIcon,
} from '../ui/icons.jsx';
import { effectiveTheme, setPrefs } from './prefs.js';
import { NOTES_VIEW, VIEWS } from './views.js';

const flip = (open) => !open;
const hasNote = (frame) => frame.currentNoteId != null;

async function askNewFolder() {
  const name = await promptDialog({ title: 'Nouveau dossier', placeholder: 'Nom du dossier' });
  if (name != null && name.trim() !== '') createFolder(name.trim(), null);
}

function templateCommands() {
  return listTemplates().map((template) => ({
    id: `tpl-${template.id}`,
    label: `Nouvelle note depuis le modèle « ${template.title} »`,
    icon: FileTextIcon,
    run: (frame) => frame.openNote(createNoteFromTemplate(template)),
  }));
}

/** The palette's way to a view, and its shortcut, which goes back to the notes from there. */
function goToViewCommands() {
  return VIEWS.filter((view) => view.command).map((view) => ({
    id: view.id,
    label: view.command,
    icon: view.icon,
    shortcut: view.shortcut,
    run: (frame) => frame.setView(view.id),
    onKey: (frame) => frame.setView(frame.view === view.id ? NOTES_VIEW : view.id),
  }));
}

/** Every command in palette order; `expand` stands for a run of commands made when the palette opens. */
export const COMMANDS = Object.freeze([
  { id: 'palette', shortcut: 'palette', run: (frame) => frame.toggleOverlay('palette') },
  { id: 'new-note', label: 'Nouvelle note', icon: PlusIcon, shortcut: 'newNote', run: (frame) => frame.openNote(createNote()) },
  { id: 'new-folder', label: 'Nouveau dossier', icon: FolderPlusIcon, run: askNewFolder },
  { id: 'templates', expand: templateCommands },
  { id: 'view-mode', label: 'Afficher le Markdown brut / le rendu', icon: EyeIcon, shortcut: 'viewMode', run: (frame) => frame.toggleViewMode() },
  {
    id: 'new-tab',
    label: 'Nouvel onglet',
    icon: PlusIcon,
    shortcut: 'newTab',
    run: (frame) => {
      frame.setView(NOTES_VIEW);
      frame.addTab();
    },
  },
  ...goToViewCommands(),
  {
    id: 'theme',
    label: 'Basculer thème clair / sombre',
    // The icon of the theme the command switches to, read when the palette's list is made.
    get icon() {
      return effectiveTheme() === 'dark' ? SunIcon : MoonIcon;
    },
    run: () => setPrefs({ theme: effectiveTheme() === 'dark' ? 'light' : 'dark' }),
  },
  { id: 'sidebar', label: 'Afficher / masquer la barre latérale', icon: PanelLeftIcon, shortcut: 'sidebar', run: (frame) => frame.setSidebarVisible(flip) },
  { id: 'right-panel', label: 'Afficher / masquer le panneau contexte', icon: PanelRightIcon, run: (frame) => frame.setRightPanelOpen(flip) },
  { id: 'import', label: 'Importer des fichiers Markdown…', icon: UploadIcon, run: (frame) => frame.openImport() },
  {
    id: 'sync-folder',
    label: 'Synchroniser le dossier Markdown (Documents/OrvanneNotes)',
    icon: UploadIcon,
    when: () => isDesktopShell,
    run: () => syncMirrorNow(),
  },
  { id: 'settings', label: 'Réglages…', icon: SettingsIcon, run: (frame) => frame.openSettings() },
  {
    id: 'vexlo',
    label: "Parler à Vexlo (IA d'exploitation du homelab)",
    icon: SparklesIcon,
    shortcut: 'vexlo',
    run: (frame) => frame.openOverlay('vexlo'),
    onKey: (frame) => frame.toggleOverlay('vexlo'),
  },
  { id: 'settings-ai', label: "Réglages de l'intelligence artificielle…", icon: SparklesIcon, run: (frame) => frame.openSettings('ai') },
  {
    id: 'ai-assistant',
    label: 'Assistant IA — reformuler, corriger…',
    icon: SparklesIcon,
    shortcut: 'ai',
    when: hasNote,
    run: (frame) => frame.openOverlay('assistant'),
    onKey: (frame) => frame.toggleOverlay('assistant'),
  },
  {
    id: 'export-pdf',
    label: 'Exporter la note courante en PDF',
    icon: PrinterIcon,
    when: hasNote,
    run: (frame) => exportNotePdf(frame.currentNoteId),
  },
  {
    id: 'export-note',
    label: 'Exporter la note courante en .md',
    icon: DownloadIcon,
    when: hasNote,
    run: (frame) => exportNoteAsMarkdown(frame.currentNoteId),
  },
]);

/** The commands the palette offers now, in order, runs expanded. */
export function paletteEntries(frame) {
  return COMMANDS.flatMap((command) => (command.expand ? command.expand() : [command])).filter(
    (command) => command.label && (command.when?.(frame) ?? true),
  );
}

/** The command a shortcut id runs. */
export function commandOfShortcut(shortcutId) {
  return COMMANDS.find((command) => command.shortcut === shortcutId) ?? null;
}

/** Runs what a shortcut does to the frame. */
export function runShortcutCommand(shortcutId, frame) {
  const command = commandOfShortcut(shortcutId);
  (command.onKey ?? command.run)(frame);
}
