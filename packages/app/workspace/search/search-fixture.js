/** A generated workspace and the search written plainly, for the tests of the search. */
import MiniSearch from 'minisearch';
import { plainExcerpt } from './excerpt.js';
import { getNote, getNoteContent, listNotes, transact } from '../notes/store.js';
import { SEARCH_INDEX_OPTIONS } from './search.js';
import { parseSearchQuery } from './search-query.js';
import { extractTags } from './tags.js';
import { addNote } from '../notes/test-fixture.js';

// A generated workspace: words from a few syllables (so that short prefixes and near spellings meet
// many words), accents and case, tags and sub-tags in any case, archived notes, spread dates.
export function generateWorkspace(count, { seed = 3, words: most = 45 } = {}) {
  let state = seed;
  const random = () => {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    return state / 2_147_483_648;
  };
  const pick = (list) => list[Math.floor(random() * list.length)];
  const syllables = ['ra', 'mo', 'ti', 'né', 'lu', 'ca', 'pé', 'son', 'dé', 'vo', 'bré', 'char', 'ou', 'É', 'ça'];
  const words = Array.from({ length: 200 }, () => Array.from({ length: 1 + Math.floor(random() * 3) }, () => pick(syllables)).join(''));
  const tags = ['#projet', '#Projet/a', '#PROJET/b', '#projets', '#idée', '#aide/sync', '`#code`'];
  const sentence = (n) => Array.from({ length: n }, () => pick(words)).join(pick([' ', ', ', '. ', '\n']));
  transact(() => {
    for (let i = 0; i < count; i++) {
      const content = `# ${sentence(2)}\n${sentence(5 + Math.floor(random() * (most - 5)))} ${random() < 0.5 ? pick(tags) : ''}`;
      addNote(`${sentence(2)} ${i}`, content, { updatedAt: Math.floor(random() * 50), archived: random() < 0.1 });
    }
  });
}

/** A fresh library index over the current notes. */
export function referenceIndex() {
  const index = new MiniSearch(SEARCH_INDEX_OPTIONS);
  index.addAll(listNotes().map((n) => ({ id: n.id, title: n.title, content: getNoteContent(n.id), tags: extractTags(getNoteContent(n.id)) })));
  return index;
}

/** The search written plainly: the library's own sorted results over `index`, filtered. */
export function referenceSearch(query, { includeArchived = false } = {}, index = referenceIndex()) {
  const notes = listNotes();
  const { text, tags } = parseSearchQuery(query);
  const candidates = text ? index.search(text).map(({ id, score }) => ({ id, score })) : notes.map(({ id }) => ({ id, score: 1 }));
  const tagged = (id) => extractTags(getNoteContent(id)).map((t) => t.toLowerCase());
  const kept = candidates
    .map((c) => ({ ...c, note: getNote(c.id) }))
    .filter(({ id, note }) => note && (includeArchived || !note.archived) && tags.every((f) => tagged(id).some((t) => t === f || t.startsWith(`${f}/`))));
  if (!text) kept.sort((a, b) => b.note.updatedAt - a.note.updatedAt);
  return kept.slice(0, 50).map(({ id, note, score }) => ({ note, snippet: plainExcerpt(getNoteContent(id)), score }));
}

export const QUERIES = [
  ['r', {}], ['é', {}], ['É', {}], ['ra', {}], ['mo', {}], ['ou', {}], // one and two letters
  ['ram', {}], ['char', {}], ['brévo', {}], ['dérat', {}], // prefixes, near spellings
  ['ÇA', {}], ['ça', {}], ['né', { includeArchived: true }], // case and accents
  ['ra mo', {}], ['mo mo', {}], ['char ti, son.', {}], // several words
  ['#projet', {}], ['#Projet/a', {}], ['#projet', { includeArchived: true }], ['#idée #aide', {}], // filters alone
  ['#projet ra', {}], ['#aide/sync mo', {}], ['#code', {}], ['#projets ti', { includeArchived: true }], // filters and words
  ['#', {}], ['0', {}], ['12', {}], ['absent', {}], // no word, numbers, nothing
];

