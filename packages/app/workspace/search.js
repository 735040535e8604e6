/**
 * Full-text search over every note with "#tag" filters. The index is built once and then kept
 * current note by note: document observers mark the notes whose text or title changed, and the
 * next search re-indexes just those, so typing never rebuilds the whole index.
 */
import MiniSearch from 'minisearch';
import { getNote, getNoteContent, listNotes } from './notes.js';
import { observeNoteChanges } from './note-changes.js';
import { noteExcerpt, noteFacts } from './note-facts.js';
import { newestFirst, scanNote, scanNotes } from './note-scan.js';
import { matchesTagFilters, parseSearchQuery } from './search-query.js';

export const MAX_SEARCH_RESULTS = 50;

export const SEARCH_INDEX_OPTIONS = Object.freeze({
  fields: ['title', 'content', 'tags'],
  storeFields: ['title', 'tags'],
  searchOptions: {
    boost: { title: 3, tags: 2 },
    prefix: true,
    fuzzy: 0.2,
    combineWith: 'AND',
  },
});

let searchIndex = null;
const stale = new Set();
let watching = false;
// The index's hits for the last text, valid while the index is unchanged: a list re-rendered for
// other reasons (a pin, an archive) filters them afresh without searching again.
let lastHits = null;

function watchChanges() {
  if (watching) return;
  watching = true;
  observeNoteChanges({
    onText: (id) => stale.add(id),
    onRecord: (id, keys) => {
      if (keys === null || keys.has('title')) stale.add(id);
    },
  });
}

function indexDocument(note) {
  return { id: note.id, title: note.title, content: getNoteContent(note.id), tags: noteFacts(note.id).tags };
}

/** Builds the index afresh from every note, archived ones included. */
export function rebuildSearchIndex() {
  watchChanges();
  const index = new MiniSearch(SEARCH_INDEX_OPTIONS);
  index.addAll(listNotes().map(indexDocument));
  searchIndex = index;
  stale.clear();
  lastHits = null;
}

/** Brings one note's entry up to date: re-indexed, added, or removed when the note is gone. */
export function updateSearchIndex(noteId) {
  if (!searchIndex) return;
  stale.delete(noteId);
  lastHits = null;
  if (searchIndex.has(noteId)) searchIndex.discard(noteId);
  const note = getNote(noteId);
  if (note) searchIndex.add(indexDocument(note));
}

function hitsFor(text) {
  if (!searchIndex) rebuildSearchIndex();
  for (const id of [...stale]) updateSearchIndex(id);
  if (lastHits?.text !== text) lastHits = { text, hits: searchIndex.search(text) };
  return lastHits.hits;
}

/**
 * At most 50 { note, snippet, score } for a query of words and "#tag" filters: best score first
 * with words, newest first without. Archived notes only with `includeArchived`. The index is
 * brought up to date with every change of a note's text or title first.
 */
export function searchNotes(query, { includeArchived = false } = {}) {
  const { text, tags } = parseSearchQuery(query);
  const keep = (entry) =>
    (includeArchived || !entry.archived) && (tags.length === 0 || matchesTagFilters(noteFacts(entry.id).lowerTags, tags));
  const result = (entry, score) => ({ note: entry.note(), snippet: noteExcerpt(entry.id), score });

  if (text === '') {
    return newestFirst(scanNotes().filter(keep))
      .slice(0, MAX_SEARCH_RESULTS)
      .map((entry) => result(entry, 1));
  }
  const results = [];
  for (const hit of hitsFor(text)) {
    const entry = scanNote(hit.id);
    if (entry && keep(entry)) results.push(result(entry, hit.score));
    if (results.length === MAX_SEARCH_RESULTS) break;
  }
  return results;
}
