import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getNote, listNotes } from '../workspace/notes/store.js';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { runShortcut } from './shortcuts.js';

/** The frame's operations as spies; setters record the value a flip gives from `false`. */
function frameOps(view = 'home') {
  const flag = () => vi.fn((next) => (typeof next === 'function' ? next(false) : next));
  return {
    view,
    openNote: vi.fn(),
    setView: vi.fn(),
    addTab: vi.fn(),
    toggleViewMode: vi.fn(),
    setSidebarVisible: flag(),
    toggleOverlay: vi.fn(),
    openOverlay: vi.fn(),
  };
}

function keydown(key, modifiers = {}) {
  return { key, ctrlKey: true, shiftKey: false, altKey: false, metaKey: false, preventDefault: vi.fn(), ...modifiers };
}

beforeEach(() => clearWorkspace());

describe('runShortcut', () => {
  it('flips the palette, the sidebar and the panels, preventing the default', () => {
    const ops = frameOps();
    for (const [key, shift, overlay] of [
      ['k', false, 'palette'],
      ['j', false, 'assistant'],
      ['J', true, 'vexlo'],
    ]) {
      const event = keydown(key, { shiftKey: shift });
      expect(runShortcut(event, ops)).toBe(true);
      expect(event.preventDefault).toHaveBeenCalled();
      expect(ops.toggleOverlay).toHaveBeenLastCalledWith(overlay);
    }
    const event = keydown('\\');
    expect(runShortcut(event, ops)).toBe(true);
    expect(event.preventDefault).toHaveBeenCalled();
    expect(ops.setSidebarVisible).toHaveReturnedWith(true);
    expect(ops.openOverlay).not.toHaveBeenCalled();
  });

  it('creates a note at the root and opens it with Ctrl+N', () => {
    const ops = frameOps();
    runShortcut(keydown('n'), ops);
    const [created] = listNotes();
    expect(ops.openNote).toHaveBeenCalledWith(created.id);
    expect(getNote(created.id)).toMatchObject({ title: 'Nouvelle note', folderId: null });
  });

  it('goes to the graph and back with ⇧⌘G, and to the notes view before adding a tab with ⌘T', () => {
    const fromHome = frameOps('home');
    runShortcut(keydown('G', { shiftKey: true }), fromHome);
    expect(fromHome.setView).toHaveBeenCalledWith('graph');
    const fromGraph = frameOps('graph');
    runShortcut(keydown('G', { shiftKey: true }), fromGraph);
    expect(fromGraph.setView).toHaveBeenCalledWith('notes');

    const ops = frameOps('kanban');
    runShortcut(keydown('t'), ops);
    expect(ops.setView).toHaveBeenCalledWith('notes');
    expect(ops.addTab).toHaveBeenCalled();
    expect(ops.setView.mock.invocationCallOrder[0]).toBeLessThan(ops.addTab.mock.invocationCallOrder[0]);
  });

  it('leaves other keys and AltGr characters to the system, default included', () => {
    const ops = frameOps();
    for (const event of [keydown('P', { shiftKey: true }), keydown('\\', { altKey: true }), keydown('k', { ctrlKey: false })]) {
      expect(runShortcut(event, ops)).toBe(false);
      expect(event.preventDefault).not.toHaveBeenCalled();
    }
    expect(ops.toggleOverlay).not.toHaveBeenCalled();
    expect(ops.setSidebarVisible).not.toHaveBeenCalled();
  });
});
