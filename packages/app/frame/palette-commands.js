import { createElement } from 'react';
import { createFolder, createNote, downloadTextFile, exportNoteMarkdown } from '../workspace/store.js';
import { syncMirrorNow } from '../workspace/mirror.js';
import { createNoteFromTemplate, listTemplates } from '../workspace/templates.js';
import { isDesktopShell } from '../platform/desktop-shell.js';
import { promptDialog } from '../ui/dialogs.js';
import { effectiveTheme, setPrefs } from './prefs.js';
import { SHORTCUT_LABELS } from './shortcut-match.js';
import {
  DownloadIcon,
  EyeIcon,
  FileTextIcon,
  FolderPlusIcon,
  MoonIcon,
  PanelLeftIcon,
  PanelRightIcon,
  PlusIcon,
  SettingsIcon,
  SparklesIcon,
  SunIcon,
  UploadIcon,
  WaypointsIcon,
} from '../ui/icons.jsx';

const icon = (Icon) => createElement(Icon);
const flip = (open) => !open;

async function askNewFolder() {
  const name = await promptDialog({ title: 'Nouveau dossier', placeholder: 'Nom du dossier' });
  if (name != null && name.trim() !== '') createFolder(name.trim(), null);
}

function exportCurrentNote(noteId) {
  const file = exportNoteMarkdown(noteId);
  if (file) downloadTextFile(file.filename, file.content);
}

/**
 * The commands the palette offers, in their fixed order, built from the frame's operations and
 * the current note (`currentNoteId`, the active tab's entry). The note commands are there while
 * the active tab holds a note id; the Markdown-folder command only inside the desktop shell.
 */
export function buildPaletteCommands(ops) {
  const dark = effectiveTheme() === 'dark';
  const noteId = ops.currentNoteId ?? null;
  const commands = [
    {
      id: 'new-note',
      label: 'Nouvelle note',
      icon: icon(PlusIcon),
      shortcut: SHORTCUT_LABELS.newNote,
      run: () => ops.openNote(createNote()),
    },
    { id: 'new-folder', label: 'Nouveau dossier', icon: icon(FolderPlusIcon), run: askNewFolder },
    ...listTemplates().map((template) => ({
      id: `tpl-${template.id}`,
      label: `Nouvelle note depuis le modèle « ${template.title} »`,
      icon: icon(FileTextIcon),
      run: () => ops.openNote(createNoteFromTemplate(template)),
    })),
    {
      id: 'view-mode',
      label: 'Afficher le Markdown brut / le rendu',
      icon: icon(EyeIcon),
      shortcut: SHORTCUT_LABELS.viewMode,
      run: () => ops.toggleViewMode(),
    },
    {
      id: 'new-tab',
      label: 'Nouvel onglet',
      icon: icon(PlusIcon),
      shortcut: SHORTCUT_LABELS.newTab,
      run: () => {
        ops.setView('notes');
        ops.addTab();
      },
    },
    {
      id: 'graph',
      label: 'Ouvrir la vue graphe',
      icon: icon(WaypointsIcon),
      shortcut: SHORTCUT_LABELS.graph,
      run: () => ops.setView('graph'),
    },
    {
      id: 'theme',
      label: 'Basculer thème clair / sombre',
      icon: icon(dark ? SunIcon : MoonIcon),
      run: () => setPrefs({ theme: effectiveTheme() === 'dark' ? 'light' : 'dark' }),
    },
    {
      id: 'sidebar',
      label: 'Afficher / masquer la barre latérale',
      icon: icon(PanelLeftIcon),
      shortcut: SHORTCUT_LABELS.sidebar,
      run: () => ops.setSidebarVisible(flip),
    },
    {
      id: 'right-panel',
      label: 'Afficher / masquer le panneau contexte',
      icon: icon(PanelRightIcon),
      run: () => ops.setRightPanelOpen(flip),
    },
    { id: 'import', label: 'Importer des fichiers Markdown…', icon: icon(UploadIcon), run: () => ops.openImport() },
  ];
  if (isDesktopShell) {
    commands.push({
      id: 'sync-folder',
      label: 'Synchroniser le dossier Markdown (Documents/OrvanneNotes)',
      icon: icon(UploadIcon),
      run: syncMirrorNow,
    });
  }
  commands.push(
    { id: 'settings', label: 'Réglages…', icon: icon(SettingsIcon), run: () => ops.openSettings() },
    {
      id: 'vexlo',
      label: "Parler à Vexlo (IA d'exploitation du homelab)",
      icon: icon(SparklesIcon),
      shortcut: SHORTCUT_LABELS.vexlo,
      run: () => ops.setVexloPanelOpen(true),
    },
    {
      id: 'settings-ai',
      label: "Réglages de l'intelligence artificielle…",
      icon: icon(SparklesIcon),
      run: () => ops.openSettings('ai'),
    },
  );
  if (noteId != null) {
    commands.push(
      {
        id: 'ai-assistant',
        label: 'Assistant IA — reformuler, corriger…',
        icon: icon(SparklesIcon),
        shortcut: SHORTCUT_LABELS.ai,
        run: () => ops.setAiPanelOpen(true),
      },
      {
        id: 'export-note',
        label: 'Exporter la note courante en .md',
        icon: icon(DownloadIcon),
        run: () => exportCurrentNote(noteId),
      },
    );
  }
  return commands;
}
