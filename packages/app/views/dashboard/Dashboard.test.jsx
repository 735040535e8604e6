// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { boardsMap, notesMap, transact } from '../../workspace/document/doc.js';
import { addCard, createBoard, getBoard, setCardDone } from '../../workspace/boards/boards.js';
import { setUserName } from '../../workspace/account/identity.js';
import { getNoteText } from '../../workspace/notes/notes.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { mountForTest } from '../../ui/test-mount.js';
import { Dashboard } from './Dashboard.jsx';

const NOW = new Date(2026, 5, 10, 9, 30);
const at = (day, hour = 10) => new Date(2026, 5, day, hour).getTime();

let mounted;
const show = (props = {}) => {
  mounted = mountForTest(<Dashboard onOpenNote={() => {}} onNewNote={() => {}} onGoto={() => {}} {...props} />);
  return mounted.container;
};
const texts = (box, selector) => [...box.querySelectorAll(selector)].map((el) => el.textContent);
const card = (box, title) => [...box.querySelectorAll('.dashboard-card')].find((el) => el.querySelector('h2').textContent === title);
const tile = (box, label) =>
  [...box.querySelectorAll('.stat-tile')].find((el) => el.querySelector('.stat-tile-label').textContent === label);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  localStorage.clear();
  setUserName('Camille');
  clearWorkspace();
  transact(() => [...boardsMap.keys()].forEach((key) => boardsMap.delete(key)));
});
afterEach(() => {
  mounted?.unmount();
  vi.useRealTimers();
});

describe('Dashboard greeting', () => {
  it.each([
    [0, 0, 'Bonne nuit'],
    [5, 59, 'Bonne nuit'],
    [6, 0, 'Bonjour'],
    [11, 59, 'Bonjour'],
    [12, 0, 'Bon après-midi'],
    [17, 59, 'Bon après-midi'],
    [18, 0, 'Bonsoir'],
    [23, 59, 'Bonsoir'],
  ])('at %i:%i greets with "%s" and the display name', (hour, minute, greeting) => {
    vi.setSystemTime(new Date(2026, 5, 10, hour, minute));
    expect(show().querySelector('h1').textContent).toBe(`${greeting}, Camille`);
  });

  it('follows a change of the display name', () => {
    const box = show();
    act(() => setUserName('Dominique'));
    expect(box.querySelector('h1').textContent).toBe('Bonjour, Dominique');
  });
});

describe('Dashboard without anything', () => {
  it('shows zero counts, neutral tiles and every empty text', () => {
    const box = show();
    expect(texts(box, '.stat-tile-value')).toEqual(['0', '0', '0/0', '0', '0']);
    expect(tile(box, 'En retard').className).toBe('stat-tile tone-neutral');
    expect(tile(box, 'Échéance proche').className).toBe('stat-tile tone-neutral');
    expect(texts(box, '.dashboard-empty')).toEqual([
      'Aucune carte datée à venir. Ajoutez des dates à vos cartes Kanban.',
      "Aucune carte pour l'instant.",
      'Aucune note. Créez-en une pour démarrer.',
    ]);
    expect(texts(card(box, 'Activité (7 jours)'), '.barchart-val')).toEqual(['0', '0', '0', '0', '0', '0', '0']);
  });
});

describe('Dashboard notes', () => {
  it('leaves archived notes out of the count, the activity and the recent notes', () => {
    addNote('Vivante', 'Du **texte** ici', { updatedAt: at(10) });
    addNote('Rangée', '', { updatedAt: at(10, 11), archived: true });
    const box = show();
    expect(tile(box, 'Notes').querySelector('.stat-tile-value').textContent).toBe('1');
    expect(texts(box, '.recent-title')).toEqual(['Vivante']);
    expect(texts(box, '.recent-snippet')).toEqual(['Du texte ici']);
    expect(texts(card(box, 'Activité (7 jours)'), '.barchart-val')).toEqual(['0', '0', '0', '0', '0', '0', '1']);
  });

  it('counts a note on the day of its last change only, over the seven days ending today', () => {
    addNote('Hier puis aujourd’hui', '', { updatedAt: at(10, 8) });
    addNote('Avant-hier', '', { updatedAt: at(8) });
    addNote('Il y a six jours', '', { updatedAt: at(4, 0) });
    addNote('Il y a sept jours', '', { updatedAt: at(3, 23) });
    const activity = card(show(), 'Activité (7 jours)');
    // 4 June 2026 is a Thursday.
    expect(texts(activity, '.barchart-label')).toEqual(['J', 'V', 'S', 'D', 'L', 'M', 'M']);
    expect(texts(activity, '.barchart-val')).toEqual(['1', '0', '0', '0', '1', '0', '1']);
  });

  it('lists the six latest notes, newest first, untitled ones as "Sans titre", and opens one on click', () => {
    const ids = [1, 2, 3, 4, 5, 6, 7].map((day) => addNote(day === 7 ? '  ' : `Note ${day}`, '', { updatedAt: at(day) }));
    const onOpenNote = vi.fn();
    const box = show({ onOpenNote });
    expect(texts(box, '.recent-title')).toEqual(['Sans titre', 'Note 6', 'Note 5', 'Note 4', 'Note 3', 'Note 2']);
    act(() => box.querySelector('.dashboard-recent button').click());
    expect(onOpenNote).toHaveBeenCalledWith(ids[6]);
  });

  it.each([
    ['a short text', 'Du texte ici', 'Du texte ici'],
    ['a long text', `${'mot '.repeat(30)}fin`, `${'mot '.repeat(17)}mo…`],
  ])('shows the snippet of %s and reads no text again when a note is only touched', (_, content, snippet) => {
    const id = addNote('Note', content, { updatedAt: at(9) });
    const box = show();
    expect(texts(box, '.recent-snippet')).toEqual([snippet]);
    const read = vi.spyOn(getNoteText(id), 'toString');
    try {
      act(() => transact(() => notesMap.get(id).set('updatedAt', at(10))));
      act(() => addNote('Autre', '', { updatedAt: at(8) }));
      expect(texts(box, '.recent-title')).toEqual(['Note', 'Autre']);
      expect(read).not.toHaveBeenCalled();
    } finally {
      read.mockRestore();
    }
  });
});

describe('Dashboard cards', () => {
  function boardWith(name, cards) {
    const id = createBoard(name);
    const columnId = getBoard(id).columns[0].id;
    for (const { title, due = '', done = false } of cards) {
      const cardId = addCard(id, columnId, title, '', { due });
      if (done) setCardDone(id, columnId, cardId, true);
    }
    return id;
  }

  it('shows one segment each for a done, an overdue, a due-soon and an undated card', () => {
    boardWith('Projet', [
      { title: 'Fait', due: '2026-06-01', done: true },
      { title: 'En retard', due: '2026-06-09' },
      { title: 'Bientôt', due: '2026-06-11' },
      { title: 'Sans date' },
    ]);
    const box = show();
    expect(texts(box, '.stat-tile-value')).toEqual(['0', '1', '1/4', '1', '1']);
    expect(tile(box, 'En retard').className).toBe('stat-tile tone-danger');
    expect(tile(box, 'Échéance proche').className).toBe('stat-tile tone-warn pulse');
    expect(texts(card(box, 'Répartition des cartes'), '.stacked-legend-item')).toEqual([
      ' Terminées 1',
      ' En cours 1',
      ' Bientôt 1',
      ' En retard 1',
    ]);
  });

  it('lists the six earliest open dated cards, the overdue one first and marked, and goes to the board', () => {
    boardWith('Projet', [
      ...['2026-06-15', '2026-06-14', '2026-06-13', '2026-06-12', '2026-06-11', '2026-06-10'].map((due, i) => ({ title: `Carte ${i}`, due })),
      { title: 'Hier', due: '2026-06-09' },
      { title: 'Finie', due: '2026-06-01', done: true },
    ]);
    const onGoto = vi.fn();
    const box = show({ onGoto });
    const items = [...box.querySelectorAll('.due-item')];
    expect(items.map((item) => item.querySelector('.due-title').textContent)).toEqual(['Hier', 'Carte 5', 'Carte 4', 'Carte 3', 'Carte 2', 'Carte 1']);
    expect(items.map((item) => item.classList.contains('overdue'))).toEqual([true, false, false, false, false, false]);
    expect(texts(box, '.due-board')[0]).toBe('Projet');
    expect(texts(box, '.due-date')[0]).toBe('9 juin');
    act(() => items[0].click());
    expect(onGoto).toHaveBeenCalledWith('kanban');
  });

  it('renders again when a board changes', () => {
    const id = boardWith('Projet', []);
    const box = show();
    act(() => addCard(id, getBoard(id).columns[0].id, 'Nouvelle', '', { due: '2026-06-10' }));
    expect(texts(box, '.due-title')).toEqual(['Nouvelle']);
  });
});
