import MiniSearch from 'minisearch';
import { beforeEach, describe, expect, it } from 'vitest';
import { SEARCH_INDEX_OPTIONS } from './search.js';
import { generateWorkspace, QUERIES } from './search-fixture.js';
import { scanDocument, scanSearch } from './search-scan.js';
import { getNoteContent, listNotes } from '../notes/store.js';
import { extractTags } from './tags.js';
import { clearWorkspace } from '../notes/test-fixture.js';

beforeEach(() => clearWorkspace());

const withSearch = (change) => ({ ...SEARCH_INDEX_OPTIONS, searchOptions: { ...SEARCH_INDEX_OPTIONS.searchOptions, ...change } });

function documentsOf(texts) {
  return texts.map(([title, content], i) => ({ id: `d${i}`, title, content, tags: extractTags(content) }));
}

function both(documents, options) {
  const index = new MiniSearch(options);
  index.addAll(documents);
  const scanned = documents.map((d) => ({ id: d.id, fields: scanDocument(d, options) }));
  return {
    index: (text) => index.search(text).map((r) => r.id).sort(),
    indexRanked: (text) => index.search(text).map((r) => r.id),
    scan: (text) => scanSearch(scanned, text, options, documents.length).map((r) => r.id).sort(),
    ranked: (text) => scanSearch(scanned, text, options, documents.length).map((r) => r.id),
  };
}

// Words at the text's edges, after and before punctuation of every kind, case and accents, near
// spellings at distances 1 and 2, a word that is both a prefix and a near match, letters outside
// the first plane, a term made of one piece twice.
const EDGES = documentsOf([
  ['Début', 'projet au début'],
  ['Fin', 'tout finit par projet'],
  ['Ponctuation', '«projet»—(projets) [projeté], projet… ¿projet?'],
  ['Casse', 'PROJET Projet ÉTÉ été Été'],
  ['Proche', 'prjet proget projt'],
  ['Loin', 'développement développemnet dévelopement'],
  ['Astral', 'note 𝒜lpha et 𝒜lphabet, puis 😀projet'],
  ['Tag', 'texte #aide/synchro #Projet/a'],
  ['Répété', 'lala lalala lila alla'],
  ['Rien', 'autre chose entièrement'],
]);

const EDGE_QUERIES = ['lala', 'lalal', 'projet', 'projets', 'proj', 'PROJ', 'été', 'ete', 'développement', 'devel', 'prjet', '𝒜lpha', 'synchro', 'aide/sync', 'a', 'projet fin', 'projet rien', '«projet»', '...', ''];

describe('the scan of documents not in the index', () => {
  const OPTIONS = [
    ['the search index options', SEARCH_INDEX_OPTIONS],
    ['without prefix', withSearch({ prefix: false })],
    ['without fuzzy', withSearch({ fuzzy: false })],
    ['fuzzy 0.4', withSearch({ fuzzy: 0.4 })],
  ];

  it.each(OPTIONS)('finds the documents that the index finds, with %s', (_, options) => {
    const edges = both(EDGES, options);
    for (const text of EDGE_QUERIES) expect({ text, found: edges.scan(text) }).toEqual({ text, found: edges.index(text) });

    generateWorkspace(300);
    const notes = listNotes().map((n) => ({ id: n.id, title: n.title, content: getNoteContent(n.id), tags: extractTags(getNoteContent(n.id)) }));
    const generated = both(notes, options);
    const texts = QUERIES.map(([query]) => query.split(/\s+/).filter((w) => !w.startsWith('#') || w === '#').join(' '));
    for (const text of texts) expect({ text, found: generated.scan(text) }).toEqual({ text, found: generated.index(text) });
    expect(texts.filter((text) => generated.index(text).length > 50).length).toBeGreaterThan(3);
  });

  // Every title, text and tag list of the same number of distinct words (the length that the index
  // weighs), every document read, and every document holding a word of the query holding them all:
  // the scan's statistics are then the index's, and so are its scores.
  it('scores as the index does when every field is of average length', () => {
    const docs = documentsOf([
      ['Projet lune', 'projet projet projets soleil #projet'],
      ['Lune pleine', 'projeté proget lune #lune'],
      ['Projets lala', 'lala lalala projet #projet'],
      ['Rien ici', 'autre chose loin #loin'],
      ['Lala lune', 'prjet projet lune lune #lune'],
    ]);
    const index = new MiniSearch(SEARCH_INDEX_OPTIONS);
    index.addAll(docs);
    const scanned = docs.map((d) => ({ id: d.id, fields: scanDocument(d, SEARCH_INDEX_OPTIONS) }));
    for (const text of ['projet', 'proj', 'lune', 'lala', 'proj projet', 'lune lune']) {
      const expected = index.search(text);
      const found = scanSearch(scanned, text, SEARCH_INDEX_OPTIONS, docs.length);
      expect({ text, ids: found.map((r) => r.id) }).toEqual({ text, ids: expected.map((r) => r.id) });
      found.forEach((r, i) => expect(r.score).toBeCloseTo(expected[i].score, 9));
    }
  });

  it('keeps documents of equal scores in the order read', () => {
    const docs = documentsOf([['Autre', 'bilan bilan du mois'], ...Array(3).fill(['Même', 'bilan du mois'])]);
    const scanned = docs.map((d) => ({ id: d.id, fields: scanDocument(d, SEARCH_INDEX_OPTIONS) }));
    const hits = scanSearch([3, 0, 1, 2].map((i) => scanned[i]), 'bilan', SEARCH_INDEX_OPTIONS, docs.length);
    expect(hits.map((r) => r.id)).toEqual(['d0', 'd3', 'd1', 'd2']);
    expect(hits[1].score).toBe(hits[3].score);
  });

  it('ranks as the index does where fields and kinds of match decide: title, tags, text; exact, near, prefix', () => {
    const docs = documentsOf([
      ['Autre', 'bilan du mois'],
      ['Bilan', 'du mois'],
      ['Rien', 'bilans du mois'],
      ['Rien', 'bilin du mois'],
      ['Rien', 'du mois'],
    ]);
    docs[4].tags = ['bilan'];
    const search = both(docs, SEARCH_INDEX_OPTIONS);
    expect(search.indexRanked('bilan')).toEqual(['d1', 'd4', 'd0', 'd3', 'd2']);
    expect(search.ranked('bilan')).toEqual(search.indexRanked('bilan'));
  });
});
