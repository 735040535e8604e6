import MiniSearch from 'minisearch';
import { describe, expect, it } from 'vitest';
import { SEARCH_INDEX_OPTIONS } from './search.js';
import { bestFirst, searchHits } from './search-index-adapter.js';
import { extractTags } from './tags.js';

// A generated workspace: French-like words from a few syllables, so that short prefixes and near
// spellings meet hundreds of words, with accents, case, punctuation, tags and repeated words.
function corpus(count, seed) {
  let state = seed;
  const random = () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const syllables = ['ra', 'mo', 'ti', 'né', 'lu', 'ca', 'pé', 'son', 'dé', 'vo', 'bré', 'char', 'ou', 'É', 'Ça'];
  const words = Array.from({ length: 300 }, () => Array.from({ length: 1 + Math.floor(random() * 3) }, () => pick(syllables)).join(''));
  const tags = ['projet', 'projet/alpha', 'Idée', 'aide/sync', 'réunion'];
  const sentence = (n) => Array.from({ length: n }, () => (random() < 0.4 ? words[Math.floor(random() * 20)] : pick(words))).join(pick([' ', ', ', '. ', '\n', ' - ']));
  return Array.from({ length: count }, (_, i) => {
    const content = `# ${sentence(3)}\n${sentence(10 + Math.floor(random() * 60))} ${random() < 0.3 ? `#${pick(tags)}` : ''}`;
    return { id: `n${i}`, title: `${sentence(2)} ${i}`, content, tags: extractTags(content) };
  });
}

const DOCS = corpus(400, 7);

function built(options) {
  const index = new MiniSearch(options);
  index.addAll(DOCS);
  return index;
}

// What the app reads of a result: the id, its place and its score.
const libraryResults = (index, text) => index.search(text).map(({ id, score }) => ({ id, score }));
const adapterResults = (index, text) => [...bestFirst(searchHits(index, text))];

const QUERIES = [
  'r', 'é', 'É', 'ç', 'ra', 'mo', 'ou', 'ch', // one and two letters: hundreds of prefix matches
  'ram', 'char', 'brévo', 'dérat', 'rati', // prefixes and near spellings
  'Charmo', 'ÉÇA', 'ça', 'ÇA', 'né', // case and accents
  'ra mo', 'mo ra', 'ra ra', 'char ti son', 'ti, ra.', // several words, repeated, punctuated
  'projet', 'alpha', 'sync', 'aide/sync', 'réunion', // tag words
  '0', '12', '399', 'absent', 'zzzz', '', '   ', '...', // numbers, no match, no term
];

const OPTIONS = [
  ['the search index options', SEARCH_INDEX_OPTIONS],
  ['without prefix', { ...SEARCH_INDEX_OPTIONS, searchOptions: { ...SEARCH_INDEX_OPTIONS.searchOptions, prefix: false } }],
  ['without fuzzy', { ...SEARCH_INDEX_OPTIONS, searchOptions: { ...SEARCH_INDEX_OPTIONS.searchOptions, fuzzy: false } }],
  ['fuzzy 0.4, other boosts', { ...SEARCH_INDEX_OPTIONS, searchOptions: { ...SEARCH_INDEX_OPTIONS.searchOptions, fuzzy: 0.4, boost: { content: 2 } } }],
  ['combined with OR (left to the library)', { ...SEARCH_INDEX_OPTIONS, searchOptions: { ...SEARCH_INDEX_OPTIONS.searchOptions, combineWith: 'OR' } }],
];

describe('searchHits with bestFirst', () => {
  it.each(OPTIONS)('gives the ids, order and scores of the library with %s', (_, options) => {
    const index = built(options);
    const reference = built(options);
    for (const text of QUERIES) {
      expect({ text, results: adapterResults(index, text) }).toEqual({ text, results: libraryResults(reference, text) });
    }
    const matching = QUERIES.filter((text) => libraryResults(reference, text).length > 0);
    expect(matching.length).toBeGreaterThan(QUERIES.length / 2);
  });

  it('stays equal to the library while documents are replaced and removed, and cleans the index alike', () => {
    const index = built(SEARCH_INDEX_OPTIONS);
    const reference = built(SEARCH_INDEX_OPTIONS);
    const changed = corpus(60, 99);
    changed.forEach((doc, i) => {
      const next = { ...doc, id: DOCS[i * 3].id };
      index.replace(next);
      reference.replace(next);
      if (i % 4 === 0) {
        index.discard(DOCS[i * 3 + 1].id);
        reference.discard(DOCS[i * 3 + 1].id);
      }
    });
    // Discarded entries are still in the posting lists: the first searches meet and drop them.
    for (const text of [...QUERIES, ...QUERIES]) {
      expect({ text, results: adapterResults(index, text) }).toEqual({ text, results: libraryResults(reference, text) });
    }
    expect(JSON.stringify(index)).toBe(JSON.stringify(reference));
  });

  it('yields equal scores in the order the library keeps them', () => {
    const options = { fields: ['title'], searchOptions: { combineWith: 'AND' } };
    const index = new MiniSearch(options);
    const reference = new MiniSearch(options);
    for (const id of ['c', 'a', 'd', 'b']) {
      index.add({ id, title: 'même' });
      reference.add({ id, title: 'même' });
    }
    expect(adapterResults(index, 'même').map((r) => r.id)).toEqual(['c', 'a', 'd', 'b']);
    expect(adapterResults(index, 'même')).toEqual(libraryResults(reference, 'même'));
  });
});
