import MiniSearch from 'minisearch';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNote, deleteNote, getNote, getNoteText, listNotes, setNoteContent, transact, updateNote } from '../notes/store.js';
import { rebuildSearchIndex, searchNotes } from './search.js';
import { generateWorkspace, QUERIES, referenceIndex, referenceSearch } from './search-fixture.js';
import { addNote, clearWorkspace } from '../notes/test-fixture.js';

const titles = (results) => results.map((r) => r.note.title);

beforeEach(() => clearWorkspace());
afterEach(() => vi.restoreAllMocks());

describe('searchNotes', () => {
  it('lists every non-archived note tagged with the filter or below it, any case, newest first', () => {
    addNote('Ancienne', '#projet', { updatedAt: 1 });
    addNote('Sous-tag', 'texte #Projet/a', { updatedAt: 3 });
    addNote('Autre', '#projets', { updatedAt: 4 });
    addNote('Archivée', '#projet', { updatedAt: 5, archived: true });
    addNote('Récente', '#PROJET', { updatedAt: 2 });
    const results = searchNotes('#projet');
    expect(titles(results)).toEqual(['Sous-tag', 'Récente', 'Ancienne']);
    expect(results.every((r) => r.score === 1)).toBe(true);
    expect(titles(searchNotes('#projet', { includeArchived: true }))).toEqual(['Archivée', 'Sous-tag', 'Récente', 'Ancienne']);
  });

  it('searches words among the tagged notes, best score first', () => {
    addNote('Notes diverses', 'un plan parmi #projet', { updatedAt: 9 });
    addNote('Plan', 'le plan du #projet', { updatedAt: 1 });
    addNote('Plan hors tag', 'plan', { updatedAt: 5 });
    const results = searchNotes('#projet plan');
    expect(titles(results)).toEqual(['Plan', 'Notes diverses']);
    expect(results[0].score).toBeGreaterThan(results[1].score);
  });

  it('needs every word, matching prefixes and near spellings', () => {
    addNote('Réunion budget', 'ordre du jour');
    addNote('Réunion équipe', 'rien');
    expect(titles(searchNotes('réun budget'))).toEqual(['Réunion budget']);
    expect(titles(searchNotes('budgat'))).toEqual(['Réunion budget']);
    expect(searchNotes('réunion absent')).toEqual([]);
  });

  it('finds words of the title, the raw text (front matter and code included) and the tags', () => {
    addNote('Alpha', '---\nauteur: Zoé\n---\ncorps');
    addNote('Beta', 'avant ```\ncodeword\n``` après');
    addNote('Gamma', 'texte #aide/synchro');
    expect(titles(searchNotes('zoé'))).toEqual(['Alpha']);
    expect(titles(searchNotes('codeword'))).toEqual(['Beta']);
    expect(titles(searchNotes('synchro'))).toEqual(['Gamma']);
  });

  it('gives each result the plain excerpt of its text', () => {
    addNote('Une', '---\nx: 1\n---\n# Titre\n**gras** et [[Lien|alias]]');
    expect(searchNotes('une')[0].snippet).toBe('Titre gras et Lien');
  });

  it('returns at most 50 results', () => {
    transact(() => {
      for (let i = 0; i < 60; i++) addNote(`Note ${i}`, 'commun #lot');
    });
    expect(searchNotes('commun')).toHaveLength(50);
    expect(searchNotes('#lot')).toHaveLength(50);
  });

  it('searches "#" alone as text, which matches no word', () => {
    addNote('Dièse', '# titre #tag');
    expect(searchNotes('#')).toEqual([]);
  });

  it('lists every note newest first for an empty query', () => {
    addNote('a', '', { updatedAt: 1 });
    addNote('b', '', { updatedAt: 2 });
    expect(titles(searchNotes(''))).toEqual(['b', 'a']);
  });
});

describe('the search index follows the workspace', () => {
  it('follows edits, renames, new and deleted notes without a rebuild', () => {
    for (let i = 0; i < 10; i++) addNote(`Autre ${i}`, 'rien');
    const id = addNote('Courses', 'pommes');
    expect(titles(searchNotes('pommes'))).toEqual(['Courses']);
    const rebuilds = vi.spyOn(MiniSearch.prototype, 'addAll');
    const added = vi.spyOn(MiniSearch.prototype, 'add');

    setNoteContent(id, 'poires #fruit');
    expect(searchNotes('pommes')).toEqual([]);
    expect(titles(searchNotes('poires'))).toEqual(['Courses']);
    expect(titles(searchNotes('#fruit'))).toEqual(['Courses']);

    updateNote(id, { title: 'Marché' });
    expect(titles(searchNotes('marché'))).toEqual(['Marché']);
    expect(searchNotes('courses')).toEqual([]);

    getNoteText(id).insert(0, 'cerises ');
    expect(titles(searchNotes('cerises poires'))).toEqual(['Marché']);

    const other = addNote('Deuxième', 'poires');
    expect(titles(searchNotes('poires')).sort()).toEqual(['Deuxième', 'Marché']);
    deleteNote(other);
    expect(titles(searchNotes('poires'))).toEqual(['Marché']);
    expect(rebuilds).not.toHaveBeenCalled();
    const indexed = new Set(added.mock.calls.map(([document]) => document.id));
    expect(indexed).toEqual(new Set([id, other]));
  });

  it('filters archiving at once, since it reads the notes fresh', () => {
    const id = addNote('Bilan', 'annuel');
    expect(titles(searchNotes('annuel'))).toEqual(['Bilan']);
    updateNote(id, { archived: true });
    expect(searchNotes('annuel')).toEqual([]);
    expect(titles(searchNotes('annuel', { includeArchived: true }))).toEqual(['Bilan']);
  });

  it('reads changes made before an explicit rebuild and after it alike', () => {
    addNote('Avant', 'mot');
    rebuildSearchIndex();
    addNote('Après', 'mot');
    expect(titles(searchNotes('mot')).sort()).toEqual(['Après', 'Avant']);
  });
});

describe('search results on a generated workspace', () => {
  it('are those of the plain search: same notes, order, scores and snippets', () => {
    generateWorkspace(300);
    const reference = referenceIndex();
    for (const [query, options] of QUERIES) {
      expect({ query, options, results: searchNotes(query, options) }).toEqual({ query, options, results: referenceSearch(query, options, reference) });
    }
    const full = QUERIES.filter(([query]) => searchNotes(query).length === 50);
    expect(full.length).toBeGreaterThan(3);
  });

  it('follow edits, renames, deletions and new notes made between searches', () => {
    generateWorkspace(200);
    const ids = listNotes().filter((n) => !n.archived).map((n) => n.id);
    searchNotes('ra');
    setNoteContent(ids[3], 'zéphyr quokka ramage');
    getNoteText(ids[4]).insert(0, 'quokka ');
    updateNote(ids[5], { title: 'Zéphyrine' });
    deleteNote(ids[6]);
    updateNote(ids[7], { archived: true });
    createNote({ title: 'Quokkas', content: 'ramure #projet' });
    // Re-indexed notes leave discarded entries behind, which weigh on the library's scores until
    // searches drop them: the notes found are those of a fresh index, the scores need not be.
    for (const query of ['quokka', 'zéphyr', 'zéph', 'ramage', '#projet quokka', '#projet ramu', 'brévo']) {
      const found = (results) => results.map(({ note }) => note.id).sort();
      expect({ query, found: found(searchNotes(query)) }).toEqual({ query, found: found(referenceSearch(query)) });
    }
    expect(titles(searchNotes('quokka')).sort()).toEqual([getNote(ids[3]).title, getNote(ids[4]).title, 'Quokkas'].sort());
  });
});

