/**
 * Full-text search over every note with "#tag" filters. The index is built once, in idle time
 * after start or at once when a search needs it first, and then kept current note by note:
 * document observers mark the notes whose text or title changed, and the next search re-indexes
 * just those (many at once, as when the stored workspace arrives, in idle time), so typing never
 * rebuilds the whole index.
 */
import MiniSearch from 'minisearch';
import { runInSlices } from './idle-slices.js';
import { getNoteContent, getNoteText } from '../notes/notes.js';
import { observeNoteChanges } from '../changes/note-changes.js';
import { noteExcerpt, noteFacts, observeNoteFacts } from './note-facts.js';
import { newestFirst, scanNote, scanNotes } from './note-scan.js';
import { bestFirst, searchHits } from './search-index-adapter.js';
import { scanDocument, TextScan } from './search-scan.js';
import { matchesTagFilters, parseSearchQuery } from './search-query.js';
import { pairSafeEnd } from '../document/text-boundary.js';
import { afterNextPaint } from '../../platform/after-next-paint.js';
import { WaitingIds } from './waiting-ids.js';
import { wordTokens } from './word-tokens.js';

export const MAX_SEARCH_RESULTS = 50;

// No field is stored in the index: the results are read from the notes themselves. The words are
// the default tokenizer's, with less garbage.
export const SEARCH_INDEX_OPTIONS = Object.freeze({
  fields: ['title', 'content', 'tags'],
  tokenize: wordTokens,
  searchOptions: {
    boost: { title: 3, tags: 2 },
    prefix: true,
    fuzzy: 0.2,
    combineWith: 'AND',
  },
});

// Up to this many characters of text left to index, a search indexes them at once (about 40 ms
// at 2.5 MB a second); beyond, the sidebar waits for the slices to index them.
const SYNC_INDEX_CHARACTERS = 100_000;
// So many notes waiting at once (the stored workspace arriving, an import) are indexed in idle
// time rather than by the next search; a few edited notes wait for the next search.
const IDLE_BACKLOG_NOTES = 64;

let searchIndex = null;
// Notes whose entry is missing or out of date, in the order they are to be indexed.
const stale = new WaitingIds();
let watching = false;
// The slices indexing the stale notes, and the promises waiting for them to finish.
let drain = null;
let waiters = [];
// Scans under way (`searchNotesSoon`): the build waits for them, but never for longer than
// BUILD_PAUSE_MS in a row, so that scans begun one after the other cannot starve it.
let scans = 0;
let pausedAt = null;
/** The longest pause of the build for scans: a word typed at a person's pace on a loaded machine. */
export const BUILD_PAUSE_MS = 2000;
// After the last scan, the build waits this long past the next paint, so that the next keys typed
// and the results they bring meet none of its slices.
const QUIET_AFTER_SCAN_MS = 250;
// The index's hits for the last text, valid while the index is unchanged: a list re-rendered for
// other reasons (a pin, an archive) filters them afresh without searching again.
let lastHits = null;
// The fields of waiting notes as the scan reads them, kept until the note changes or is indexed.
const scanned = new Map();

function markStale(id) {
  if (partial?.id === id) partial = null;
  stale.add(id);
  scanned.delete(id);
  if (searchIndex && stale.size >= IDLE_BACKLOG_NOTES && !paused()) scheduleDrain();
}

function watchChanges() {
  if (watching) return;
  watching = true;
  observeNoteChanges({
    onText: markStale,
    onRecord: (id, keys) => {
      if (keys === null || keys.has('title')) markStale(id);
    },
  });
  // A long text's tags come after its change.
  observeNoteFacts(markStale);
}

const textLength = (id) => getNoteText(id)?.length ?? 0;

// A note's document for the index, or null when the note is gone.
function indexDocument(id) {
  const entry = scanNote(id);
  return entry && { id, title: entry.title, content: getNoteContent(id), tags: noteFacts(id).tags };
}

// A longer text is indexed as several documents, its text cut at line ends into chunks of about
// this many code units, each with the note's title and tags: no one of them holds a task for long.
export const INDEX_CHUNK_UNITS = 1 << 18;
// The note of each index document beyond a note's first, whose id is the note's own.
const chunkNotes = new Map();
// The ids of those documents, by note.
const noteChunks = new Map();

// Where the chunk of `text` starting at `start` ends: after a line end, or where a pair allows.
function chunkEnd(text, start) {
  const limit = start + INDEX_CHUNK_UNITS;
  if (limit >= text.length) return text.length;
  const line = text.lastIndexOf('\n', limit - 1);
  return line >= start ? line + 1 : pairSafeEnd(text, start, INDEX_CHUNK_UNITS);
}

// The note's documents for the index, one at a time; none when the note is gone.
function* indexDocuments(id) {
  const document = indexDocument(id);
  if (!document) return;
  const { content } = document;
  if (content.length <= INDEX_CHUNK_UNITS) {
    yield document;
    return;
  }
  const ids = [];
  noteChunks.set(id, ids);
  for (let start = 0, k = 0; start < content.length; k += 1) {
    const end = chunkEnd(content, start);
    const chunkId = k === 0 ? id : `${id}\u0000${k}`;
    if (k > 0) {
      ids.push(chunkId);
      chunkNotes.set(chunkId, id);
    }
    yield { ...document, id: chunkId, content: content.slice(start, end) };
    start = end;
  }
}

// Removes every document of the note from the index.
function discardNote(index, id) {
  if (index.has(id)) index.discard(id);
  for (const chunkId of noteChunks.get(id) ?? []) {
    if (index.has(chunkId)) index.discard(chunkId);
    chunkNotes.delete(chunkId);
  }
  noteChunks.delete(id);
}

function indexNote(index, id) {
  for (const document of indexDocuments(id)) index.add(document);
}

// The hits of the index as the notes they belong to, each once, with its best document's score.
function* noteHits(hits) {
  const seen = new Set();
  for (const hit of hits) {
    const id = chunkNotes.get(hit.id) ?? hit.id;
    if (seen.has(id)) continue;
    seen.add(id);
    yield id === hit.id ? hit : { id, score: hit.score };
  }
}

// A long note's words may lie in different documents of it: such a note is a hit too when each
// word of the text is in one of its documents, scored as the library scores a document holding
// them all (the sum of each word's best score, times the number of words). Best first.
function splitNoteHits(text) {
  if (noteChunks.size === 0) return [];
  const tokenize = MiniSearch.getDefault('tokenize');
  const processTerm = MiniSearch.getDefault('processTerm');
  const words = [...new Set(tokenize(text).filter((word) => processTerm(word)))];
  if (words.length < 2) return [];
  const best = new Map();
  words.forEach((word, w) => {
    const hits = searchHits(searchIndex, word);
    for (let i = 0; i < hits.length; i += 1) {
      const id = chunkNotes.get(hits.idAt(i)) ?? hits.idAt(i);
      if (!noteChunks.has(id)) continue;
      if (!best.has(id)) best.set(id, new Float64Array(words.length));
      const scores = best.get(id);
      scores[w] = Math.max(scores[w], hits.scores[i]);
    }
  });
  const found = [];
  for (const [id, scores] of best) {
    if (scores.every((score) => score > 0)) found.push({ id, score: scores.reduce((a, b) => a + b, 0) * words.length });
  }
  return found.sort((a, b) => b.score - a.score);
}

// The index's hits for the text as notes, each once at its best place: those of one document
// holding every word, merged by score with the long notes holding them across their documents.
function* indexNoteHits(text, hits) {
  const split = splitNoteHits(text);
  const whole = bestFirst(hits);
  let next = whole.next();
  let s = 0;
  function* merged() {
    for (;;) {
      if (next.done && s === split.length) return;
      if (next.done || (s < split.length && split[s].score > next.value.score)) yield split[s++];
      else {
        yield next.value;
        next = whole.next();
      }
    }
  }
  yield* noteHits(merged());
}

// The note whose documents the build is adding one a step: { id, documents }, or null. It stays
// among the stale notes until its last document is in.
let partial = null;

function forgetChunks() {
  chunkNotes.clear();
  noteChunks.clear();
  partial = null;
}

function settleWaiters() {
  const waiting = waiters;
  waiters = [];
  for (const resolve of waiting) resolve();
}

/** Builds the index afresh from every note, archived ones included. */
export function rebuildSearchIndex() {
  watchChanges();
  forgetChunks();
  const index = new MiniSearch(SEARCH_INDEX_OPTIONS);
  for (const { id } of scanNotes()) indexNote(index, id);
  searchIndex = index;
  stale.clear();
  scanned.clear();
  lastHits = null;
  settleWaiters();
}

// An empty index with every note waiting: indexed in this order, the notes give the index that
// `rebuildSearchIndex` gives.
function startIndex() {
  if (searchIndex) return;
  watchChanges();
  forgetChunks();
  searchIndex = new MiniSearch(SEARCH_INDEX_OPTIONS);
  for (const { id } of scanNotes()) stale.add(id);
}

// One note per step, a long note's document at a time; the job ends when no note waits.
function drainStep(job) {
  pausedAt = null;
  startIndex();
  if (partial) addNextDocument();
  else {
    const next = stale.take();
    if (next !== undefined) startNote(next);
  }
  if (stale.size > 0) return true;
  if (drain === job) drain = null;
  settleWaiters();
  return false;
}

const paused = () => scans > 0 && pausedAt !== null && performance.now() - pausedAt <= BUILD_PAUSE_MS;

function pauseDrain() {
  const now = performance.now();
  pausedAt ??= now;
  if (now - pausedAt > BUILD_PAUSE_MS) {
    resumeDrain();
    return;
  }
  drain?.cancel();
  drain = null;
}

// Counts the ends of scans: only the wait begun at the last one resumes the build.
let scanEnds = 0;

// Once the last scan is over, the results just found are drawn before the build goes on.
function resumeDrainSoon() {
  scanEnds += 1;
  const end = scanEnds;
  afterNextPaint(() =>
    setTimeout(() => {
      if (end === scanEnds && !paused()) resumeDrain();
    }, QUIET_AFTER_SCAN_MS),
  );
}

function resumeDrain() {
  if (searchIndex && stale.size === 0) {
    settleWaiters();
    return;
  }
  const job = scheduleDrain();
  if (waiters.length > 0) job.hurry();
}

function scheduleDrain() {
  if (drain) return drain;
  const job = runInSlices(() => drainStep(job));
  drain = job;
  // A step that threw ends the job: the waiting notes wait for the next one.
  job.done.then(() => {
    if (drain !== job) return;
    drain = null;
    settleWaiters();
  });
  return job;
}

/** Starts building the index in idle time, unless it is built and current. */
export function prepareSearchIndex() {
  if ((!searchIndex || stale.size > 0) && !paused()) scheduleDrain();
}

// Whether at most `limit` characters of text wait to be indexed.
function backlogWithin(limit) {
  let sum = 0;
  const ids = searchIndex ? stale : scanNotes().map((entry) => entry.id);
  for (const id of ids) {
    sum += textLength(id);
    if (sum > limit) return false;
  }
  return true;
}

/** Whether `searchNotes` answers now without a long build: little or nothing waits to be indexed. */
export function searchIndexReady() {
  return backlogWithin(SYNC_INDEX_CHARACTERS);
}

/** Resolves once no note waits to be indexed; the slices run without waiting for idle time. */
export function whenSearchIndexReady() {
  if (searchIndex && stale.size === 0) return Promise.resolve();
  const done = new Promise((resolve) => waiters.push(resolve));
  if (!paused()) scheduleDrain().hurry();
  return done;
}

/** Brings one note's entry up to date: re-indexed, added, or removed when the note is gone. */
export function updateSearchIndex(noteId) {
  if (!searchIndex) return;
  if (partial?.id === noteId) partial = null;
  stale.delete(noteId);
  scanned.delete(noteId);
  lastHits = null;
  discardNote(searchIndex, noteId);
  indexNote(searchIndex, noteId);
}

// Starts indexing the note: its first document now, a long note's others in the next steps.
function startNote(noteId) {
  scanned.delete(noteId);
  discardNote(searchIndex, noteId);
  const documents = indexDocuments(noteId);
  partial = { id: noteId, documents, next: documents.next() };
  stale.add(noteId);
  addNextDocument();
}

function addNextDocument() {
  const { id, documents, next } = partial;
  lastHits = null;
  if (!next.done) searchIndex.add(next.value);
  partial.next = documents.next();
  if (partial.next.done) {
    partial = null;
    stale.delete(id);
  }
}

function hitsFor(text) {
  if (!searchIndex) rebuildSearchIndex();
  for (const id of [...stale]) updateSearchIndex(id);
  if (lastHits?.text !== text) lastHits = { text, hits: searchHits(searchIndex, text) };
  return indexNoteHits(text, lastHits.hits);
}

function scannedFields(id) {
  let fields = scanned.get(id);
  if (fields === undefined) {
    const document = indexDocument(id);
    fields = document && scanDocument(document, SEARCH_INDEX_OPTIONS);
    scanned.set(id, fields);
  }
  return fields;
}

// The index's hits for the notes it holds up to date (none of `waiting`), merged by score with
// the scan's hits for the waiting notes, best first.
function* mergedHits(text, waiting, scanHits) {
  const indexHits = indexNoteHits(text, searchHits(searchIndex, text));
  let fromIndex = indexHits.next();
  let fromScan = scanHits.next();
  for (;;) {
    while (!fromIndex.done && waiting.has(fromIndex.value.id)) fromIndex = indexHits.next();
    if (fromIndex.done && fromScan.done) return;
    if (fromIndex.done || (!fromScan.done && fromScan.value.score > fromIndex.value.score)) {
      yield fromScan.value;
      fromScan = scanHits.next();
    } else {
      yield fromIndex.value;
      fromIndex = indexHits.next();
    }
  }
}

/**
 * At most 50 { note, snippet, score } for a query of words and "#tag" filters: best score first
 * with words, newest first without. Archived notes only with `includeArchived`. The index is
 * brought up to date with every change of a note's text or title first.
 */
export function searchNotes(query, { includeArchived = false } = {}) {
  const { text } = parseSearchQuery(query);
  return keptResults(query, includeArchived, text === '' ? null : hitsFor(text));
}

// The results for the query from these hits, best first (all notes, newest first, without them).
function keptResults(query, includeArchived, hits) {
  const { tags } = parseSearchQuery(query);
  const keep = (entry) =>
    (includeArchived || !entry.archived) && (tags.length === 0 || matchesTagFilters(noteFacts(entry.id).lowerTags, tags));
  const result = (entry, score) => ({ note: entry.note(), snippet: noteExcerpt(entry.id), score });

  if (hits === null) {
    return newestFirst(scanNotes().filter(keep))
      .slice(0, MAX_SEARCH_RESULTS)
      .map((entry) => result(entry, 1));
  }
  // Only as many hits are ranked as are kept: the rest are never sorted.
  const results = [];
  for (const hit of hits) {
    const entry = scanNote(hit.id);
    if (entry && keep(entry)) results.push(result(entry, hit.score));
    if (results.length === MAX_SEARCH_RESULTS) break;
  }
  return results;
}

/**
 * The results of `searchNotes` without waiting for the index: the notes that it does not hold yet
 * are read in short slices, during which its build pauses. The same notes are found; those read
 * are scored from estimates (see search-scan.js), so the order may differ from the built index's.
 * Returns { done: a promise of the results, cancel() }.
 */
export function searchNotesSoon(query, { includeArchived = false } = {}) {
  const { text } = parseSearchQuery(query);
  if (text === '' || searchIndexReady()) return { done: Promise.resolve(searchNotes(query, { includeArchived })), cancel() {} };
  startIndex();
  const waiting = new Set(stale);
  const ids = [...waiting];
  const scan = new TextScan(text, SEARCH_INDEX_OPTIONS);
  let unread = 0;
  let next = 0;
  // The scores of the notes read, worked out a part at a time once all are read.
  let ranking = null;
  let resolveDone;
  const done = new Promise((resolve) => {
    resolveDone = resolve;
  });
  scans += 1;
  pauseDrain();
  let over = false;
  const end = () => {
    if (over) return;
    over = true;
    scans -= 1;
    if (scans === 0) resumeDrainSoon();
  };
  const job = runInSlices(() => {
    // The texts are read first, whatever the query: a scan that the next key cuts short leaves
    // more of them read for the next one, which then only matches.
    while (unread < ids.length && scanned.has(ids[unread])) unread += 1;
    if (unread < ids.length) {
      scannedFields(ids[unread]);
      unread += 1;
      return true;
    }
    if (next < ids.length) {
      const fields = scannedFields(ids[next]);
      if (fields) scan.read({ id: ids[next], fields });
      next += 1;
      return true;
    }
    if (ranking === null) {
      const newcomers = ids.filter((id) => !searchIndex.has(id)).length;
      ranking = scan.ranking(searchIndex.documentCount + newcomers);
      return true;
    }
    if (ranking.step()) return true;
    const hits = mergedHits(text, waiting, ranking.best());
    end();
    resolveDone(keptResults(query, includeArchived, hits));
    return false;
  });
  job.done.then(end);
  job.hurry();
  return {
    done,
    cancel() {
      job.cancel();
      end();
    },
  };
}
