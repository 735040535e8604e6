// @vitest-environment jsdom
import * as Y from 'yjs';
import { act, createElement as h, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { boardsMap, transact, workspaceDoc } from '../../workspace/document/doc.js';
import { addCard, createBoard, deleteColumn, getBoard, updateCard, useBoardsVersion } from '../../workspace/boards/boards.js';
import { createNote, deleteNote, getNote, listNotes, updateNote } from '../../workspace/notes/store.js';
import { clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { CardEditor } from './CardEditor.jsx';

let mounted;
let boardId;
let colId;
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const liveCard = (cardId) => getBoard(boardId).columns[0].cards.find((card) => card.id === cardId);

function typeInto(element, value) {
  act(() => {
    element.focus();
    Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), 'value').set.call(element, value);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  });
}
const leave = (element) => act(() => element.blur());
const click = (element) => act(() => element.click());
const button = (text) => $$('.kanban-card-editor button').find((b) => b.textContent.trim() === text);
const press = (element, key) => act(() => element.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true })));

/** The editor as the board view holds it: a draft filled from the card, cleared on close. */
function Harness({ cardId, onOpenNote }) {
  useBoardsVersion();
  const board = getBoard(boardId);
  const [draft, setDraft] = useState(() => {
    const card = liveCard(cardId);
    return { colId, cardId, title: card.title, content: card.content };
  });
  return draft && h(CardEditor, { board, draft, onClose: () => setDraft(null), onOpenNote });
}

function open(cardId, props = {}) {
  mounted = mountForTest(h(Harness, { cardId, ...props }));
}

beforeEach(() => {
  clearWorkspace();
  transact(() => [...boardsMap.keys()].forEach((key) => boardsMap.delete(key)));
  boardId = createBoard();
  colId = getBoard(boardId).columns[0].id;
});
afterEach(() => mounted?.unmount());

describe('CardEditor: title and description', () => {
  it('is the dialog "Modifier la carte" with the title focused', () => {
    open(addCard(boardId, colId, 'Rédiger'));
    expect($('[role=dialog]').getAttribute('aria-label')).toBe('Modifier la carte');
    expect(document.activeElement).toBe($('.kanban-editor-title'));
    expect($('.kanban-editor-title').value).toBe('Rédiger');
  });

  it('stores an emptied title on "Fermer" and closes', () => {
    const id = addCard(boardId, colId, 'Rédiger');
    open(id);
    typeInto($('.kanban-editor-title'), '');
    click(button('Fermer'));
    expect(liveCard(id).title).toBe('');
    expect($('.kanban-card-editor')).toBeNull();
  });

  it('writes the title when its field is left, as typed', () => {
    const id = addCard(boardId, colId, 'Rédiger');
    open(id);
    typeInto($('.kanban-editor-title'), '  Relire ');
    expect(liveCard(id).title, 'typing changes the draft only').toBe('Rédiger');
    leave($('.kanban-editor-title'));
    expect(liveCard(id).title).toBe('  Relire ');
  });

  it("never reverts another device's newer title or description when closed untouched", () => {
    const id = addCard(boardId, colId, 'Ancien', 'ancien texte');
    open(id);
    // Another device's edit arrives through the document, while the editor is open.
    const other = new Y.Doc();
    Y.applyUpdate(other, Y.encodeStateAsUpdate(workspaceDoc));
    const card = other.getMap('boards').get(boardId).get('columns').get(0).get('cards').get(0);
    other.transact(() => {
      card.set('title', 'Nouveau');
      card.set('content', 'nouveau texte');
    });
    act(() => Y.applyUpdate(workspaceDoc, Y.encodeStateAsUpdate(other)));
    expect($('.kanban-editor-title').value, 'the untouched draft follows the card').toBe('Nouveau');
    const updates = vi.fn();
    workspaceDoc.on('update', updates);
    leave($('.kanban-editor-title'));
    click(button('Fermer'));
    workspaceDoc.off('update', updates);
    expect(liveCard(id)).toMatchObject({ title: 'Nouveau', content: 'nouveau texte' });
    expect(updates).not.toHaveBeenCalled();
  });

  it('writes the typed title and description in one update on "Fermer"', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    typeInto($('.kanban-editor-title'), 'Autre');
    typeInto($('.kanban-editor-body'), 'Texte');
    const updates = vi.fn();
    workspaceDoc.on('update', updates);
    // "Fermer" is pressed without the description losing the focus first.
    click(button('Fermer'));
    workspaceDoc.off('update', updates);
    expect(liveCard(id)).toMatchObject({ title: 'Autre', content: 'Texte' });
    expect(updates).toHaveBeenCalledTimes(1);
  });

  it('keeps the typed text when closed by the backdrop or Escape', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    typeInto($('.kanban-editor-body'), 'par le fond');
    click($('.modal-backdrop'));
    expect(liveCard(id).content).toBe('par le fond');
    expect($('.kanban-card-editor')).toBeNull();
    mounted.unmount();
    open(id);
    typeInto($('.kanban-editor-title'), 'par Échap');
    press($('.kanban-editor-title'), 'Escape');
    expect(liveCard(id).title).toBe('par Échap');
  });

  it('is not shown while the card is no longer in its column', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    act(() => deleteColumn(boardId, colId));
    expect($('.kanban-card-editor')).toBeNull();
  });

  it('keeps the typed title while showing labels, dates and done changed meanwhile', () => {
    const cardId = addCard(boardId, colId, 'Carte');
    open(cardId);
    typeInto($('.kanban-editor-title'), 'Titre en cours');
    act(() => updateCard(boardId, colId, cardId, { labels: [{ color: 'rouge', text: 'urgent' }], due: '2031-05-04', done: true }));
    expect($('.kanban-editor-title').value).toBe('Titre en cours');
    expect($$('.kanban-label.editing input').map((input) => input.value)).toEqual(['urgent']);
    expect($$('.kanban-editor-dates input[type=date]').map((input) => input.value)).toEqual(['', '2031-05-04']);
    expect($('.kanban-editor-done input').checked).toBe(true);
  });
});

describe('CardEditor: sub-tasks', () => {
  it('stores typed description text together with a ticked sub-task', () => {
    const id = addCard(boardId, colId, 'Titre', '- [ ] Un\n- [ ] Deux');
    open(id);
    expect($('.kanban-check-head').textContent).toBe('Sous-tâches 0/2');
    typeInto($('.kanban-editor-body'), 'Intro\n- [ ] Un\n- [ ] Deux');
    click($$('.kanban-check-item input')[1]);
    expect(liveCard(id).content).toBe('Intro\n- [ ] Un\n- [x] Deux');
    expect($('.kanban-check-head').textContent).toBe('Sous-tâches 1/2');
    expect($('.kanban-check-bar > div').style.width).toBe('50%');
    expect($$('.kanban-check-item span').map((span) => span.className)).toEqual(['', 'done']);
  });

  it('adds a trimmed sub-task to an empty description with Enter, and empties the field', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    expect($('.kanban-check-head').textContent).toBe('Sous-tâches ');
    const field = $('.kanban-check-add');
    typeInto(field, '   ');
    press(field, 'Enter');
    expect(liveCard(id).content).toBe('');
    typeInto(field, '  Relire  ');
    press(field, 'Enter');
    expect(liveCard(id).content).toBe('- [ ] Relire\n');
    expect(field.value).toBe('');
    expect($('.kanban-editor-body').value).toBe('- [ ] Relire\n');
  });

  it('counts the sub-tasks of a CRLF description', () => {
    open(addCard(boardId, colId, 'Titre', '- [x] Un\r\n- [ ] Deux\r\n'));
    expect($('.kanban-check-head em').textContent).toBe('1/2');
  });
});

describe('CardEditor: labels, dates and done', () => {
  it('adds a label per colour, edits its text at each keystroke and removes the right one', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    const swatches = $$('.kanban-label-add .kanban-swatch');
    expect(swatches.map((s) => s.title)).toEqual(['gris', 'bleu', 'violet', 'vert', 'jaune', 'rouge', 'cyan'].map((n) => `Ajouter une étiquette ${n}`));
    click(swatches[0]);
    click(swatches[1]);
    click(swatches[1]);
    const inputs = $$('.kanban-label.editing input');
    typeInto(inputs[0], 'a');
    typeInto(inputs[1], 'b');
    typeInto(inputs[2], 'c');
    expect(liveCard(id).labels).toEqual([
      { color: 'gris', text: 'a' },
      { color: 'bleu', text: 'b' },
      { color: 'bleu', text: 'c' },
    ]);
    click($$('.kanban-label.editing button')[1]);
    expect(liveCard(id).labels.map((label) => label.text)).toEqual(['a', 'c']);
    expect($$('.kanban-label.editing input').map((input) => input.value)).toEqual(['a', 'c']);
  });

  it('paints a stored colour only through the palette', () => {
    const id = addCard(boardId, colId, 'Titre');
    const card = boardsMap.get(boardId).get('columns').get(0).get('cards').get(0);
    transact(() => card.set('labels', [{ color: 'red;background:url(http://127.0.0.1/x)', text: '<b>x</b>' }, { color: 'rouge', text: 'r' }]));
    open(id);
    const chips = $$('.kanban-label.editing');
    expect(chips.map((chip) => chip.style.background)).toEqual(['var(--fg-faint)', 'rgb(224, 99, 124)']);
    expect(chips[0].querySelector('input').value).toBe('<b>x</b>');
  });

  it('writes the dates and the done flag at once, bounding the pickers by each other', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    const [start, due] = $$('.kanban-editor-dates input[type=date]');
    typeInto(start, '2026-06-01');
    typeInto(due, '2026-06-20');
    expect(liveCard(id)).toMatchObject({ start: '2026-06-01', due: '2026-06-20' });
    expect([start.max, due.min]).toEqual(['2026-06-20', '2026-06-01']);
    typeInto(due, '');
    expect(liveCard(id).due).toBe('');
    click($('.kanban-editor-done input'));
    expect(liveCard(id).done).toBe(true);
  });

  it('shows a stored date that is no calendar date as an empty field', () => {
    const id = addCard(boardId, colId, 'Titre', '', { due: 'bientôt' });
    open(id);
    expect($$('.kanban-editor-dates input[type=date]')[1].value).toBe('');
  });

  it('"Supprimer" removes the card without asking', () => {
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    click(button('Supprimer'));
    expect(liveCard(id)).toBeUndefined();
    expect($('.kanban-card-editor')).toBeNull();
  });
});

describe('CardEditor: linked note', () => {
  const link = (text) => {
    typeInto($('.kanban-note-linker input'), text);
    act(() => $('.kanban-note-linker').requestSubmit());
  };

  it('links an existing note by its title whatever its case, or creates one', () => {
    const projet = createNote({ title: 'Projet' });
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    link('  projet ');
    expect(liveCard(id).noteId).toBe(projet);
    expect(button('Ouvrir « Projet »')).toBeDefined();
    click(button('Délier'));
    expect(liveCard(id).noteId).toBe('');
    link('Inconnue');
    const created = getNote(liveCard(id).noteId);
    expect(created.title).toBe('Inconnue');
    expect(listNotes()).toHaveLength(2);
  });

  it('ignores a blank title and suggests the titles of the notes not archived', () => {
    createNote({ title: 'Gardée' });
    updateNote(createNote({ title: 'Rangée' }), { archived: true });
    const id = addCard(boardId, colId, 'Titre');
    open(id);
    link('   ');
    expect(liveCard(id).noteId).toBe('');
    expect($$('#kanban-note-list option').map((option) => option.value)).toEqual(['Gardée']);
  });

  it('offers the link form for a card linked to a deleted note', () => {
    const note = createNote({ title: 'Partie' });
    const id = addCard(boardId, colId, 'Titre', '', { noteId: note });
    deleteNote(note);
    open(id);
    expect($('.kanban-note-linker')).not.toBeNull();
    expect($$('.kanban-note-link')).toHaveLength(0);
  });

  it('opens the linked note, "Note" standing for an empty title', () => {
    const note = createNote({ title: '' });
    const onOpenNote = vi.fn();
    open(addCard(boardId, colId, 'Titre', '', { noteId: note }), { onOpenNote });
    click(button('Ouvrir « Note »'));
    expect(onOpenNote).toHaveBeenCalledWith(note);
  });
});
