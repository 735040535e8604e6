// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../ui/test-mount.js';
import { createNote } from '../workspace/notes/store.js';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { NotesView } from './NotesView.jsx';

vi.mock('../note/context-panel/ContextPanel.jsx', () => ({
  ContextPanel() {
    throw new RangeError('Invalid time value');
  },
}));

// The editor loads on demand: loaded here with the test's modules, so that the test waits only for the render.
await import('../note/NoteView.jsx');

Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let mounted;
const quiet = (event) => event.preventDefault();
beforeEach(() => {
  clearWorkspace();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  window.addEventListener('error', quiet);
});
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.restoreAllMocks();
  window.removeEventListener('error', quiet);
});

function frameFor(noteId) {
  return {
    tabs: [noteId],
    activeTab: 0,
    selectTab: vi.fn(),
    closeTab: vi.fn(),
    addTab: vi.fn(),
    openInActiveTab: vi.fn(),
    clearActiveTab: vi.fn(),
    currentNoteId: noteId,
    currentNoteExists: true,
    sidebarVisible: true,
    viewMode: 'live',
    setViewMode: vi.fn(),
    rightPanelOpen: true,
    setRightPanelOpen: vi.fn(),
    filterByTag: vi.fn(),
    setEditorView: vi.fn(),
    jumpToHeading: vi.fn(),
    newNoteInActiveTab: vi.fn(),
    openOverlay: vi.fn(),
  };
}

describe('NotesView', () => {
  it('keeps the tabs and the open note when the context panel fails', async () => {
    const id = createNote({ title: 'Toujours là', content: 'texte' });
    mounted = mountForTest(<NotesView frame={frameFor(id)} />);
    // The editor and the panel load on demand.
    await vi.waitFor(() => {
      expect(document.querySelector('.note-title')).not.toBe(null);
      expect(document.querySelector('[role="alert"]')).not.toBe(null);
    }, { timeout: 60_000 });
    expect(document.querySelector('.note-title').value).toBe('Toujours là');
    expect(document.querySelector('.note-tab').title).toBe('Toujours là');
    const alert = document.querySelector('[role="alert"]');
    expect(alert.classList.contains('right-panel')).toBe(true);
    expect(alert.textContent).toContain("Cette zone n'a pas pu s'afficher.");
  });
});
