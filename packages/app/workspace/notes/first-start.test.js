import { describe, expect, it, vi } from 'vitest';
import { workspaceDoc, getNoteContent, listFolders, listNotes } from './store.js';
import { TEMPLATES_FOLDER, seedWorkspace } from './first-start.js';
import { GUIDE_NOTE, MEETING_TEMPLATE, WELCOME_NOTE } from './seed-texts.js';

describe('first start', () => {
  it('creates one folder and three notes, each in its own update, and returns the welcome note', () => {
    const updates = vi.fn();
    workspaceDoc.on('update', updates);
    const welcomeId = seedWorkspace();
    workspaceDoc.off('update', updates);

    expect(updates).toHaveBeenCalledTimes(4);
    const [folder] = listFolders();
    expect(listFolders()).toHaveLength(1);
    expect(folder).toMatchObject({ name: TEMPLATES_FOLDER, parentId: null });
    const notes = listNotes().map((n) => [n.title, n.folderId, getNoteContent(n.id)]);
    expect(notes).toEqual([
      ['Réunion', folder.id, MEETING_TEMPLATE],
      ["Guide d'Orvanne Notes", null, GUIDE_NOTE],
      ['Bienvenue dans Orvanne Notes', null, WELCOME_NOTE],
    ]);
    expect(listNotes().find((n) => n.id === welcomeId).title).toBe('Bienvenue dans Orvanne Notes');
  });
});

describe('seed texts', () => {
  it.each([
    ['WELCOME_NOTE', WELCOME_NOTE, 21, '# Bienvenue dans Orvanne Notes'],
    ['GUIDE_NOTE', GUIDE_NOTE, 24, "# Guide d'Orvanne Notes"],
    ['MEETING_TEMPLATE', MEETING_TEMPLATE, 18, '# Réunion — {date}'],
  ])('%s has its lines, ends with one line feed and holds no non-breaking space or curly apostrophe', (_, text, lines, first) => {
    expect(text.endsWith('\n') && !text.endsWith('\n\n')).toBe(true);
    expect(text.split('\n').slice(0, -1)).toHaveLength(lines);
    expect(text.split('\n')[0]).toBe(first);
    expect(text).not.toMatch(/[\u00a0\u202f\u2019]/);
  });

  it('links the welcome and guide notes to each other and writes the sidebar shortcut with two backslashes', () => {
    expect(WELCOME_NOTE).toContain("[[Guide d'Orvanne Notes]]");
    expect(GUIDE_NOTE).toContain('[[Bienvenue dans Orvanne Notes]]');
    expect(GUIDE_NOTE).toContain('| Barre latérale | ⌘\\\\ |\n');
    expect(GUIDE_NOTE).toContain('| Gras / Italique | ⌘B / ⌘I |\n');
  });
});
