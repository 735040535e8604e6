import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createFolder, createNote, getNote, getNoteContent, listFolders, listNotes, updateNote } from '../../workspace/notes/store.js';
import { clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { MEETING_TEMPLATE } from '../../workspace/notes/seed-texts.js';
import * as markdownFiles from '../../workspace/notes/markdown-files.js';
import * as dialogs from '../../ui/dialogs.js';
import * as prefs from '../prefs.js';
import { buildPaletteCommands } from './palette-commands.js';

const BASE_IDS = [
  'new-note',
  'new-folder',
  'view-mode',
  'new-tab',
  'graph',
  'theme',
  'sidebar',
  'right-panel',
  'import',
  'settings',
  'vexlo',
  'settings-ai',
];

function frameOps(currentNoteId = null) {
  return {
    currentNoteId,
    openNote: vi.fn(),
    setView: vi.fn(),
    addTab: vi.fn(),
    toggleViewMode: vi.fn(),
    openSettings: vi.fn(),
    openImport: vi.fn(),
    setSidebarVisible: vi.fn(),
    setRightPanelOpen: vi.fn(),
    openOverlay: vi.fn(),
    toggleOverlay: vi.fn(),
  };
}

/** A platform for the key labels: Apple systems show glyphs, others Ctrl, Maj and Alt. */
const PLATFORMS = [
  ['an Apple system', 'MacIntel', 0],
  ['another system', 'Linux x86_64', 1],
];

const ids = (commands) => commands.map((c) => c.id);
const command = (commands, id) => commands.find((c) => c.id === id);

beforeEach(() => clearWorkspace());
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

describe('buildPaletteCommands', () => {
  it.each(PLATFORMS)('lists the commands in order with their labels and shortcuts on %s; the note commands only with a note id in the tab', (_, platform, form) => {
    vi.stubGlobal('navigator', { platform, userAgent: '' });
    const none = buildPaletteCommands(frameOps(null));
    expect(ids(none)).toEqual(BASE_IDS);
    expect(none.map((c) => [c.label, c.shortcut])).toEqual([
      ['Nouvelle note', ['⌘N', 'Ctrl+N'][form]],
      ['Nouveau dossier', undefined],
      ['Afficher le Markdown brut / le rendu', ['⌘E', 'Ctrl+E'][form]],
      ['Nouvel onglet', ['⌘T', 'Ctrl+T'][form]],
      ['Ouvrir la vue graphe', ['⇧⌘G', 'Ctrl+Maj+G'][form]],
      ['Basculer thème clair / sombre', undefined],
      ['Afficher / masquer la barre latérale', ['⌘\\', 'Ctrl+\\'][form]],
      ['Afficher / masquer le panneau contexte', undefined],
      ['Importer des fichiers Markdown…', undefined],
      ['Réglages…', undefined],
      ["Parler à Vexlo (IA d'exploitation du homelab)", ['⇧⌘J', 'Ctrl+Maj+J'][form]],
      ["Réglages de l'intelligence artificielle…", undefined],
    ]);
    // A tab whose note was deleted still holds its id: the note commands stay.
    const withNote = buildPaletteCommands(frameOps('deleted-note'));
    expect(ids(withNote)).toEqual([...BASE_IDS, 'ai-assistant', 'export-pdf', 'export-note']);
    expect(command(withNote, 'export-pdf').label).toBe('Exporter la note courante en PDF');
    expect(command(withNote, 'ai-assistant')).toMatchObject({ label: 'Assistant IA — reformuler, corriger…', shortcut: ['⌘J', 'Ctrl+J'][form] });
    expect(command(withNote, 'export-note').label).toBe('Exporter la note courante en .md');
  });

  it('runs the frame operations', () => {
    const ops = frameOps('n1');
    const commands = buildPaletteCommands(ops);
    command(commands, 'new-tab').run();
    expect(ops.setView).toHaveBeenLastCalledWith('notes');
    expect(ops.addTab).toHaveBeenCalled();
    command(commands, 'graph').run();
    expect(ops.setView).toHaveBeenLastCalledWith('graph');
    command(commands, 'settings').run();
    expect(ops.openSettings).toHaveBeenLastCalledWith();
    command(commands, 'settings-ai').run();
    expect(ops.openSettings).toHaveBeenLastCalledWith('ai');
    command(commands, 'vexlo').run();
    expect(ops.openOverlay).toHaveBeenLastCalledWith('vexlo');
    command(commands, 'ai-assistant').run();
    expect(ops.openOverlay).toHaveBeenLastCalledWith('assistant');
    expect(ops.toggleOverlay).not.toHaveBeenCalled();
    command(commands, 'import').run();
    expect(ops.openImport).toHaveBeenCalled();
    command(commands, 'sidebar').run();
    expect(ops.setSidebarVisible.mock.calls[0][0](true)).toBe(false);
    command(commands, 'right-panel').run();
    expect(ops.setRightPanelOpen.mock.calls[0][0](false)).toBe(true);
    command(commands, 'new-note').run();
    expect(ops.openNote).toHaveBeenCalledWith(listNotes()[0].id);
  });

  it('creates a root folder with the trimmed answer, and nothing for a blank or cancelled one', async () => {
    const prompt = vi.spyOn(dialogs, 'promptDialog');
    const run = () => command(buildPaletteCommands(frameOps()), 'new-folder').run();
    for (const answer of ['   ', null, '  Projets  ']) {
      prompt.mockResolvedValueOnce(answer);
      await run();
    }
    expect(prompt).toHaveBeenCalledWith({ title: 'Nouveau dossier', placeholder: 'Nom du dossier' });
    expect(listFolders().map((f) => [f.name, f.parentId])).toEqual([['Projets', null]]);
  });

  it('switches to the theme opposite to the one shown, with the icon of the target theme', () => {
    const setPrefs = vi.spyOn(prefs, 'setPrefs').mockImplementation(() => {});
    vi.spyOn(prefs, 'effectiveTheme').mockReturnValue('dark');
    const dark = command(buildPaletteCommands(frameOps()), 'theme');
    dark.run();
    expect(setPrefs).toHaveBeenLastCalledWith({ theme: 'light' });
    prefs.effectiveTheme.mockReturnValue('light');
    const light = command(buildPaletteCommands(frameOps()), 'theme');
    light.run();
    expect(setPrefs).toHaveBeenLastCalledWith({ theme: 'dark' });
    expect(dark.icon.type).not.toBe(light.icon.type);
  });

  it('downloads the current note as Markdown, and nothing for a missing note', () => {
    const download = vi.spyOn(markdownFiles, 'downloadTextFile').mockImplementation(() => {});
    const id = createNote({ title: 'Plan', content: '# Plan\n' });
    command(buildPaletteCommands(frameOps('missing')), 'export-note').run();
    expect(download).not.toHaveBeenCalled();
    command(buildPaletteCommands(frameOps(id)), 'export-note').run();
    expect(download).toHaveBeenCalledWith(expect.stringMatching(/Plan/), '# Plan\n');
  });

  describe('templates', () => {
    it('offers one command per non-archived note of the first "Modèles" folder, after "Nouveau dossier"', () => {
      const templates = createFolder('Modèles', null);
      createFolder('modèles', null);
      const meeting = createNote({ title: 'Réunion', content: MEETING_TEMPLATE, folderId: templates });
      const old = createNote({ title: 'Ancien', folderId: templates });
      updateNote(old, { archived: true });
      createNote({ title: 'Ailleurs' });
      const commands = buildPaletteCommands(frameOps());
      expect(ids(commands).slice(0, 3)).toEqual(['new-note', 'new-folder', `tpl-${meeting}`]);
      expect(command(commands, `tpl-${meeting}`).label).toBe('Nouvelle note depuis le modèle « Réunion »');
      expect(ids(commands).filter((id) => id.startsWith('tpl-'))).toHaveLength(1);
    });

    it('makes a dated note at the root from the template and opens it', () => {
      vi.useFakeTimers({ now: new Date(2025, 2, 7, 10, 0) });
      try {
        const folderId = createFolder('Modèles', null);
        const meeting = createNote({ title: 'Réunion', content: MEETING_TEMPLATE, folderId });
        const ops = frameOps();
        command(buildPaletteCommands(ops), `tpl-${meeting}`).run();
        const created = ops.openNote.mock.calls[0][0];
        expect(getNote(created)).toMatchObject({ title: 'Réunion — 07/03/2025', folderId: null });
        expect(getNoteContent(created).split('\n')[0]).toBe('# Réunion — 07/03/2025');
        expect(getNoteContent(created)).not.toContain('{date}');
      } finally {
        vi.useRealTimers();
      }
    });

    it('has no template command once the folder is renamed', () => {
      createFolder('Gabarits', null);
      expect(ids(buildPaletteCommands(frameOps()))).toEqual(BASE_IDS);
    });
  });
});
