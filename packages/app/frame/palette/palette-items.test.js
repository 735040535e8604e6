import { describe, expect, it, vi } from 'vitest';
import { paletteItems } from './palette-items.js';

const DAY = 86_400_000;
const NOW = 1000 * DAY;

const note = (id, title, { updatedAt = NOW - 30 * DAY, archived = false } = {}) => ({ id, title, updatedAt, archived });
const cmd = (id, label, shortcut) => ({ id, label, icon: null, shortcut, run: vi.fn() });

const COMMANDS = [
  cmd('new-note', 'Nouvelle note', '⌘N'),
  cmd('new-folder', 'Nouveau dossier'),
  cmd('new-tab', 'Nouvel onglet', '⌘T'),
  cmd('graph', 'Ouvrir la vue graphe', '⇧⌘G'),
];

const keys = (items) => items.map((i) => i.key);

describe('paletteItems', () => {
  it('finds "Réunion" by "réu" but not by "reu", and never an archived note', () => {
    const notes = [note('r', 'Réunion'), note('a', 'Réunion', { archived: true })];
    expect(keys(paletteItems('réu', notes, COMMANDS, vi.fn(), NOW))).toEqual(['note:r']);
    expect(keys(paletteItems('RÉU', notes, COMMANDS, vi.fn(), NOW))).toEqual(['note:r']);
    expect(paletteItems('reu', notes, COMMANDS, vi.fn(), NOW)).toEqual([]);
  });

  it('ranks "nouv": equal scores keep list order, the longer label comes last', () => {
    expect(keys(paletteItems('nouv', [], COMMANDS, vi.fn(), NOW))).toEqual(['cmd:new-note', 'cmd:new-tab', 'cmd:new-folder']);
  });

  it('finds the graph command by a word start', () => {
    expect(keys(paletteItems('gra', [], COMMANDS, vi.fn(), NOW))).toEqual(['cmd:graph']);
  });

  it('shows commands first for the empty query unless a note changed now; 14 rows at most', () => {
    const many = Array.from({ length: 16 }, (_, i) => cmd(`c${i}`, `Commande ${i}`));
    const past = [note('old', 'Ancienne', { updatedAt: NOW - DAY })];
    expect(keys(paletteItems('', past, many, vi.fn(), NOW))).toEqual(many.slice(0, 14).map((c) => `cmd:${c.id}`));
    const fresh = [note('old', 'Ancienne', { updatedAt: NOW - DAY }), note('now', 'Toute neuve', { updatedAt: NOW })];
    const rows = paletteItems('', fresh, many, vi.fn(), NOW);
    expect(rows[0].key).toBe('note:now');
    expect(rows).toHaveLength(14);
  });

  it('labels an untitled note "Sans titre" and opens notes through onOpenNote', () => {
    const onOpenNote = vi.fn();
    const [row] = paletteItems('', [note('u', '', { updatedAt: NOW })], [], onOpenNote, NOW);
    expect(row).toMatchObject({ key: 'note:u', label: 'Sans titre' });
    row.run();
    expect(onOpenNote).toHaveBeenCalledWith('u');
  });

  it('carries a command’s shortcut and action to its row', () => {
    const [row] = paletteItems('nouvelle', [], COMMANDS, vi.fn(), NOW);
    expect(row).toMatchObject({ key: 'cmd:new-note', label: 'Nouvelle note', shortcut: '⌘N' });
    row.run();
    expect(COMMANDS[0].run).toHaveBeenCalled();
  });
});
