// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { listNotes } from '../workspace/notes/store.js';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { mountForTest } from '../ui/test-mount.js';
import { Dashboard } from '../views/dashboard/Dashboard.jsx';
import { GanttView } from '../views/gantt/GanttView.jsx';
import { GraphView } from '../views/graph/GraphView.jsx';
import { KanbanView } from '../views/kanban/KanbanView.jsx';
import { COMMANDS } from './commands.js';
import { LeftRail } from './LeftRail.jsx';
import { NotesView } from './NotesView.jsx';
import { buildPaletteCommands } from './palette/palette-commands.js';
import { SHORTCUTS } from './shortcut-match.js';
import { runShortcut } from './shortcuts.js';
import { viewById } from './views.js';

/**
 * Each view and command id with what it gives: its rail button [name, Apple tooltip, other
 * tooltip], its palette row [label, Apple shortcut, other shortcut], its key press [key, Shift]
 * and what that press does to the frame.
 */
const TABLE = [
  { id: 'home', rail: ['Accueil', 'Accueil', 'Accueil'] },
  { id: 'notes', rail: ['Notes', 'Notes', 'Notes'] },
  { id: 'kanban', rail: ['Tableaux Kanban', 'Tableaux Kanban', 'Tableaux Kanban'] },
  { id: 'gantt', rail: ['Diagramme de Gantt', 'Diagramme de Gantt', 'Diagramme de Gantt'] },
  {
    id: 'graph',
    rail: ['Vue graphe', 'Vue graphe (⇧⌘G)', 'Vue graphe (Ctrl+Maj+G)'],
    palette: ['Ouvrir la vue graphe', '⇧⌘G', 'Ctrl+Maj+G'],
    key: ['G', true],
    pressed: (frame) => expect(frame.setView).toHaveBeenCalledWith('graph'),
  },
  { id: 'palette', key: ['k', false], pressed: (frame) => expect(frame.toggleOverlay).toHaveBeenCalledWith('palette') },
  {
    id: 'new-note',
    palette: ['Nouvelle note', '⌘N', 'Ctrl+N'],
    key: ['n', false],
    pressed: (frame) => expect(frame.openNote).toHaveBeenCalledWith(listNotes()[0].id),
  },
  {
    id: 'view-mode',
    palette: ['Afficher le Markdown brut / le rendu', '⌘E', 'Ctrl+E'],
    key: ['e', false],
    pressed: (frame) => expect(frame.toggleViewMode).toHaveBeenCalled(),
  },
  {
    id: 'new-tab',
    palette: ['Nouvel onglet', '⌘T', 'Ctrl+T'],
    key: ['t', false],
    pressed: (frame) => {
      expect(frame.setView).toHaveBeenCalledWith('notes');
      expect(frame.addTab).toHaveBeenCalled();
    },
  },
  {
    id: 'sidebar',
    palette: ['Afficher / masquer la barre latérale', '⌘\\', 'Ctrl+\\'],
    key: ['\\', false],
    pressed: (frame) => expect(frame.setSidebarVisible.mock.calls[0][0](true)).toBe(false),
  },
  {
    id: 'vexlo',
    palette: ["Parler à Vexlo (IA d'exploitation du homelab)", '⇧⌘J', 'Ctrl+Maj+J'],
    key: ['J', true],
    pressed: (frame) => expect(frame.toggleOverlay).toHaveBeenCalledWith('vexlo'),
  },
  {
    id: 'ai-assistant',
    palette: ['Assistant IA — reformuler, corriger…', '⌘J', 'Ctrl+J'],
    key: ['j', false],
    pressed: (frame) => expect(frame.toggleOverlay).toHaveBeenCalledWith('assistant'),
  },
];

function spyFrame() {
  return {
    view: 'home',
    currentNoteId: 'n1',
    openNote: vi.fn(),
    setView: vi.fn(),
    addTab: vi.fn(),
    toggleViewMode: vi.fn(),
    setSidebarVisible: vi.fn(),
    setRightPanelOpen: vi.fn(),
    openSettings: vi.fn(),
    openImport: vi.fn(),
    openOverlay: vi.fn(),
    toggleOverlay: vi.fn(),
  };
}

const keydown = (key, shiftKey) => ({ key, shiftKey, ctrlKey: true, metaKey: false, altKey: false, preventDefault: vi.fn() });

let mounted;
beforeEach(() => clearWorkspace());
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.unstubAllGlobals();
});

describe.each([
  ['an Apple system', 'MacIntel', 1],
  ['another system', 'Linux x86_64', 2],
])('the view and command registries on %s', (_, platform, form) => {
  beforeEach(() => vi.stubGlobal('navigator', { platform, userAgent: '' }));

  it('drive the rail: one button per view, in order, with its name and tooltip', () => {
    mounted = mountForTest(<LeftRail view="home" onSelectView={vi.fn()} onOpenSettings={vi.fn()} onOpenVexlo={vi.fn()} />);
    const buttons = [...document.querySelectorAll('.left-rail .rail-btn')].slice(0, 5);
    expect(buttons.map((b) => [b.getAttribute('aria-label'), b.title])).toEqual(
      TABLE.filter((row) => row.rail).map(({ rail }) => [rail[0], rail[form]]),
    );
  });

  it('drive the palette: the rows of the table with their shortcut, and none for the rest', () => {
    const commands = buildPaletteCommands(spyFrame());
    for (const { id, palette } of TABLE) {
      const row = commands.find((command) => command.id === id);
      expect(row && [row.label, row.shortcut], id).toEqual(palette ? [palette[0], palette[form]] : undefined);
    }
  });

  it('drive the shortcuts: each key runs its command, and every shortcut has one', () => {
    for (const { id, key, pressed } of TABLE.filter((row) => row.key)) {
      const frame = spyFrame();
      expect(runShortcut(keydown(...key), frame), id).toBe(true);
      pressed(frame);
    }
    const bound = COMMANDS.filter((command) => command.shortcut).map((command) => command.id);
    expect(bound.sort()).toEqual(TABLE.filter((row) => row.key).map((row) => row.id).sort());
    expect(SHORTCUTS.map((s) => COMMANDS.find((command) => command.shortcut === s.id)?.id)).not.toContain(undefined);
  });
});

describe('the view registry', () => {
  it.each([
    ['home', Dashboard],
    ['notes', NotesView],
    ['kanban', KanbanView],
    ['gantt', GanttView],
    ['graph', GraphView],
    ['ailleurs', NotesView],
  ])('mounts the view %s with its component, an unknown id as the notes view', async (id, component) => {
    const { component: shown } = viewById(id);
    // A view loaded on demand mounts its component once loaded.
    expect(shown.preload ? await shown.preload() : shown).toBe(component);
  });

  it('goes back to the notes with the graph’s key when the graph is shown', () => {
    const frame = { ...spyFrame(), view: 'graph' };
    runShortcut(keydown('G', true), frame);
    expect(frame.setView).toHaveBeenCalledWith('notes');
  });
});
