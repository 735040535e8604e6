// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../ui/test-mount.js';
import { boardsMap, transact } from '../workspace/document/doc.js';
import { addColumn, createBoard, deleteColumn, getBoard, listBoards, renameBoard } from '../workspace/boards/boards.js';
import { CARD_NOT_ADDED, SendToKanbanDialog } from './SendToKanbanDialog.jsx';

let mounted;
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const click = (element) => act(() => element.click());
const buttonNamed = (text) => $$('.kanban-picker button').find((b) => b.textContent === text);

function open(noteTitle = 'Plan', onClose = vi.fn()) {
  mounted = mountForTest(h(SendToKanbanDialog, { noteId: 'note-1', noteTitle, onClose }));
  return onClose;
}

beforeEach(() => {
  transact(() => [...boardsMap.keys()].forEach((key) => boardsMap.delete(key)));
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(1_000);
});
afterEach(() => {
  mounted?.unmount();
  vi.useRealTimers();
});

describe('SendToKanbanDialog', () => {
  it('without a board, creates one and adds the card linked to the note to its first column', () => {
    open('Plan');
    expect($('[role=dialog]').getAttribute('aria-label')).toBe('Envoyer vers un Kanban');
    expect($('.kanban-picker-head h3').textContent).toBe('Envoyer « Plan » vers un Kanban');
    expect($('.kanban-picker-empty p').textContent).toBe("Aucun tableau pour l'instant.");
    click(buttonNamed("Créer un tableau et l'y ajouter"));
    const [summary] = listBoards();
    const board = getBoard(summary.id);
    expect(board.name).toBe('Nouveau tableau');
    expect(board.columns[0].cards).toMatchObject([{ title: 'Plan', content: '', noteId: 'note-1' }]);
    expect($('.kanban-picker-done p').textContent).toBe('Ajoutée à « Nouveau tableau › À faire ».');
  });

  it('lists every board oldest first with its columns, and adds to the chosen one', () => {
    const first = createBoard('Perso');
    vi.setSystemTime(2_000);
    const second = createBoard('Travail');
    open('Plan');
    expect($('.settings-note').textContent).toBe('Choisissez la colonne de destination :');
    expect($$('.kanban-picker-board-name').map((el) => el.textContent)).toEqual(['Perso', 'Travail']);
    expect($$('.kanban-picker-board')[1].querySelectorAll('.kanban-picker-cols .ghost-btn.sm')).toHaveLength(3);
    click($$('.kanban-picker-board')[1].querySelectorAll('button')[1]);
    expect(getBoard(second).columns[1].cards.map((card) => card.title)).toEqual(['Plan']);
    expect(getBoard(first).columns.every((column) => column.cards.length === 0)).toBe(true);
    expect($('.kanban-picker-done p').textContent).toBe('Ajoutée à « Travail › En cours ».');
  });

  it.each([
    ['an empty title', ''],
    ['a title of blanks', '   '],
  ])('sends a note with %s as "Sans titre"', (_, title) => {
    const id = createBoard();
    open(title);
    click($$('.kanban-picker-cols button')[0]);
    expect(getBoard(id).columns[0].cards.map((card) => card.title)).toEqual(['Sans titre']);
  });

  it('says the card was not added when its column was deleted on another device meanwhile', () => {
    const id = createBoard();
    addColumn(id, 'Plus tard');
    open('Plan');
    const stale = $$('.kanban-picker-cols button')[3];
    // The press reaches the dialog before the deletion has re-rendered it.
    deleteColumn(id, getBoard(id).columns[3].id);
    click(stale);
    expect($('.kanban-picker-done')).toBeNull();
    expect($('.kanban-picker-error').textContent).toBe(CARD_NOT_ADDED);
    expect(getBoard(id).columns.flatMap((column) => column.cards)).toEqual([]);
    expect($$('.kanban-picker-cols button').map((b) => b.textContent)).toEqual(['À faire', 'En cours', 'Terminé']);
  });

  it('follows a renamed board, and closes by its buttons, the backdrop and Escape', () => {
    const id = createBoard('Ancien');
    const onClose = open('Plan');
    act(() => renameBoard(id, 'Nouveau'));
    expect($('.kanban-picker-board-name').textContent).toBe('Nouveau');
    click($('.kanban-picker-head .icon-btn[aria-label=Fermer]'));
    click($('.modal-backdrop'));
    act(() => $('.kanban-picker').dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })));
    click($('.kanban-picker'));
    expect(onClose).toHaveBeenCalledTimes(3);
  });
});
