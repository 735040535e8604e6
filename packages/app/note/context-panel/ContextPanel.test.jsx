// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNote, deleteNote, notesMap, setNoteContent, transact, updateNote } from '../../workspace/notes/store.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { mountForTest } from '../../ui/test-mount.js';
import { ContextPanel } from './ContextPanel.jsx';

let mounted;
beforeEach(() => clearWorkspace());
afterEach(() => {
  mounted?.unmount();
  mounted = null;
});

function show(noteId) {
  const handlers = { onNavigate: vi.fn(), onTagClick: vi.fn(), onOutlineClick: vi.fn() };
  mounted = mountForTest(<ContextPanel noteId={noteId} {...handlers} />);
  return handlers;
}

const panel = () => document.querySelector('aside.right-panel');
const titles = () => [...panel().querySelectorAll('.section-title')].map((t) => t.textContent);

function hover(button, top) {
  button.getBoundingClientRect = () => ({ top, bottom: top + 40, left: 0, right: 0, width: 0, height: 40 });
  act(() => button.dispatchEvent(new MouseEvent('mouseover', { bubbles: true, relatedTarget: document.body })));
}

describe('ContextPanel', () => {
  it('renders nothing for a missing note', () => {
    show('missing');
    expect(panel()).toBeNull();
  });

  it('shows only the backlinks hint and the information for a bare note, with the resize handle first', () => {
    const id = createNote({ title: ' Plan ', content: '' });
    show(id);
    expect(panel().firstElementChild.className).toContain('resize-handle-panel');
    expect(titles()).toEqual([' Liens entrants (0)', 'Informations']);
    expect(panel().querySelector('.empty-hint').textContent).toBe(
      'Aucune note ne pointe vers celle-ci. Utilisez [[ Plan ]] ailleurs pour créer un lien.',
    );
    const terms = [...panel().querySelectorAll('.meta-list dt')].map((t) => t.textContent);
    const values = [...panel().querySelectorAll('.meta-list dd')].map((d) => d.textContent);
    expect(terms).toEqual(['Créée', 'Modifiée', 'Mots']);
    expect(values[2]).toBe('0');
  });

  it('writes the dates in French with a short month', () => {
    const id = addNote('Daté', '', { updatedAt: new Date(2025, 2, 5, 12).getTime() });
    show(id);
    expect(panel().querySelectorAll('.meta-list dd')[1].textContent).toBe('5 mars 2025');
  });

  it.each([
    ['beyond the dates', 1e300],
    ['before the dates', -1e16],
    ['not a number', '2024'],
  ])('shows "—" for dates %s and keeps the rest of the panel', (_case, time) => {
    const id = addNote('Venue d’ailleurs', 'trois mots ici');
    transact(() => {
      notesMap.get(id).set('createdAt', time);
      notesMap.get(id).set('updatedAt', time);
    });
    show(id);
    const values = [...panel().querySelectorAll('.meta-list dd')].map((d) => d.textContent);
    expect(values).toEqual(['—', '—', '3']);
  });

  it('lists the outline indented by level and jumps to a heading with its index', () => {
    const id = createNote({ title: 'Doc', content: '# Un\n\n### Trois [[Cible|ici]]\n```\n## Pas un titre\n```\n' });
    const { onOutlineClick } = show(id);
    const items = [...panel().querySelectorAll('nav.outline[aria-label="Plan de la note"] .outline-item')];
    expect(titles()[0]).toBe('Plan');
    expect(items.map((b) => [b.textContent, b.title, b.style.paddingLeft])).toEqual([
      ['Un', 'Un', '8px'],
      ['Trois Cible', 'Trois Cible', '32px'],
    ]);
    act(() => items[1].click());
    expect(onOutlineClick).toHaveBeenCalledWith({ level: 3, text: 'Trois Cible', line: 2 }, 1);
  });

  it('shows tag chips that filter by their tag', () => {
    const id = createNote({ title: 'Tags', content: 'texte #Projet/a et #idée' });
    const { onTagClick } = show(id);
    expect(titles()).toContain(' Tags');
    const chips = [...panel().querySelectorAll('.tag-row .tag-chip')];
    expect(chips.map((c) => c.textContent)).toEqual(['#Projet/a', '#idée']);
    act(() => chips[0].click());
    expect(onTagClick).toHaveBeenCalledWith('Projet/a');
  });

  it('lists backlinks newest first and opens the linking note', () => {
    const target = addNote('Réunion', 'corps', { updatedAt: 1 });
    addNote('Ancienne', 'voir [[Réunion]]', { updatedAt: 2 });
    const newer = addNote('Récente', 'aussi [[ réunion ]] ici', { updatedAt: 3 });
    const { onNavigate } = show(target);
    expect(titles()).toContain(' Liens entrants (2)');
    const links = [...panel().querySelectorAll('.backlink')];
    expect(links.map((b) => b.querySelector('.backlink-title').textContent)).toEqual(['Récente', 'Ancienne']);
    expect(links[1].querySelector('.backlink-snippet').textContent).toBe('voir [[Réunion]]');
    act(() => links[0].click());
    expect(onNavigate).toHaveBeenCalledWith(newer);
  });

  it.each([
    ['deleted', (id) => deleteNote(id)],
    ['archived', (id) => updateNote(id, { archived: true })],
  ])('drops a backlink at once when the linking note is %s', (_case, change) => {
    const target = addNote('Cible');
    addNote('Reste', '[[Cible]]', { updatedAt: 1 });
    const gone = addNote('Partante', 'vers [[Cible]]', { updatedAt: 2 });
    show(target);
    const listed = () => [...panel().querySelectorAll('.backlink-title')].map((t) => t.textContent);
    expect(listed()).toEqual(['Partante', 'Reste']);
    act(() => change(gone));
    expect(listed()).toEqual(['Reste']);
    expect(titles()).toContain(' Liens entrants (1)');
  });

  it('previews a hovered backlink beside the panel, kept 320 px above the bottom, body only', () => {
    const target = createNote({ title: 'Cible' });
    createNote({ title: 'Source', content: `---\nstatut: brouillon\n---\n# Corps\n\n${'x'.repeat(900)} [[Cible]]` });
    show(target);
    const link = panel().querySelector('.backlink');
    hover(link, 100);
    const card = document.body.querySelector(':scope > .hover-card.markdown-body');
    expect(card.style.top).toBe('100px');
    expect(card.firstElementChild.outerHTML).toBe('<h1>Corps</h1>');
    expect(card.textContent).not.toContain('statut');
    expect(card.lastElementChild.textContent).toBe('…');
    act(() => link.dispatchEvent(new MouseEvent('mouseout', { bubbles: true, relatedTarget: document.body })));
    expect(document.querySelector('.hover-card')).toBeNull();

    hover(link, window.innerHeight - 50);
    expect(document.querySelector('.hover-card').style.top).toBe(`${window.innerHeight - 320}px`);
  });

  it('follows edits of the note text after the debounce, and renames at once', () => {
    vi.useFakeTimers();
    try {
      const id = createNote({ title: 'Vivante', content: 'un' });
      show(id);
      act(() => setNoteContent(id, '## Nouveau titre\nun deux trois'));
      act(() => vi.advanceTimersByTime(300));
      expect(panel().querySelector('.outline-item').textContent).toBe('Nouveau titre');
      expect(panel().querySelectorAll('.meta-list dd')[2].textContent).toBe('6');
      act(() => updateNote(id, { title: 'Renommée' }));
      expect(panel().querySelector('.empty-hint').textContent).toContain('[[Renommée]]');
    } finally {
      vi.useRealTimers();
    }
  });
});
