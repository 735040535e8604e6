import MiniSearch from 'minisearch';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// Each test starts from a workspace and a search module of its own: no index built yet.
let store;
let search;
let fixture;
let added;
let addOriginal;
beforeEach(async () => {
  vi.resetModules();
  store = await import('../notes/store.js');
  search = await import('./search.js');
  fixture = await import('./search-fixture.js');
  addOriginal = MiniSearch.prototype.add;
  added = vi.spyOn(MiniSearch.prototype, 'add');
});
afterEach(() => vi.restoreAllMocks());

// About 600,000 characters: several times what a search indexes at once.
const generateLarge = (seed) => fixture.generateWorkspace(600, { seed, words: 300 });
const liveIds = () => store.listNotes().filter((n) => !n.archived).map((n) => n.id);
const titles = (results) => results.map((r) => r.note.title).sort();
// The slices run in timer tasks queued one after the other: a task queued after the first one
// runs between it and the second.
const afterFirstSlice = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the index built in idle time', () => {
  it('is ready once its slices are done, and gives exactly the results of a rebuild', async () => {
    generateLarge(3);
    expect(search.searchIndexReady()).toBe(false);
    search.prepareSearchIndex();
    await search.whenSearchIndexReady();
    expect(search.searchIndexReady()).toBe(true);
    const queries = fixture.QUERIES.map(([query]) => query);
    const built = queries.map((query) => search.searchNotes(query));
    const reference = fixture.referenceIndex();
    expect(built).toEqual(queries.map((query) => fixture.referenceSearch(query, {}, reference)));
    search.rebuildSearchIndex();
    expect(queries.map((query) => search.searchNotes(query))).toEqual(built);
  });

  it('gives the whole results to a search asked before its slices are done', async () => {
    generateLarge(5);
    search.prepareSearchIndex();
    await afterFirstSlice();
    expect(added).toHaveBeenCalled();
    expect(search.searchIndexReady()).toBe(false);
    const reference = fixture.referenceIndex();
    for (const [query, options] of fixture.QUERIES) {
      expect({ query, results: search.searchNotes(query, options) }).toEqual({ query, results: fixture.referenceSearch(query, options, reference) });
    }
  });

  it('indexes many notes arriving at once (a stored workspace loading) without waiting for a search', async () => {
    fixture.generateWorkspace(20);
    search.rebuildSearchIndex();
    generateLarge(11);
    expect(search.searchIndexReady()).toBe(false);
    await vi.waitFor(() => expect(search.searchIndexReady()).toBe(true), { timeout: 60_000 });
    expect(search.searchNotes('mo ti')).toEqual(fixture.referenceSearch('mo ti'));
  });

  it('takes in notes changed, added and deleted while it is being built', async () => {
    generateLarge(3);
    const ids = liveIds();
    search.prepareSearchIndex();
    await afterFirstSlice();
    expect(added).toHaveBeenCalled();
    expect(search.searchIndexReady()).toBe(false);
    store.setNoteContent(ids[0], 'quokka premier');
    store.setNoteContent(ids.at(-1), 'quokka dernier');
    store.updateNote(ids[2], { title: 'Zéphyrine' });
    store.deleteNote(ids[1]);
    store.createNote({ title: 'Nouvelle', content: 'quokka nouveau' });
    await search.whenSearchIndexReady();
    expect(titles(search.searchNotes('quokka'))).toEqual(titles(fixture.referenceSearch('quokka')));
    expect(titles(search.searchNotes('quokka'))).toHaveLength(3);
    expect(titles(search.searchNotes('zéphyrine'))).toEqual(['Zéphyrine']);
    expect(search.searchNotes('ra').map((r) => r.note.id)).not.toContain(ids[1]);
  });
});

describe('a search typed while the index is being built', () => {
  const ids = (results) => results.map((r) => r.note.id).sort();

  it('finds the notes not yet indexed at once, and once built the index gives exactly its own results', async () => {
    generateLarge(5);
    search.prepareSearchIndex();
    await afterFirstSlice();
    expect(added).toHaveBeenCalled();
    const reference = fixture.referenceIndex();
    for (const [query, options] of fixture.QUERIES) {
      const early = await search.searchNotesSoon(query, options).done;
      const expected = fixture.referenceSearch(query, options, reference);
      const text = query.split(' ').filter((w) => !w.startsWith('#') || w === '#').join(' ');
      if (text === '') {
        expect({ query, results: early }).toEqual({ query, results: expected });
      } else if (expected.length < 50) {
        expect({ query, found: ids(early) }).toEqual({ query, found: ids(expected) });
      } else {
        const matching = new Set(reference.search(text).map((r) => r.id));
        expect({ query, length: early.length, strays: ids(early).filter((id) => !matching.has(id)) }).toEqual({ query, length: 50, strays: [] });
      }
    }
    expect(search.searchIndexReady()).toBe(false);
    await search.whenSearchIndexReady();
    for (const [query, options] of fixture.QUERIES) {
      expect({ query, results: search.searchNotes(query, options) }).toEqual({ query, results: fixture.referenceSearch(query, options, reference) });
    }
  });

  it('finds notes edited, added and deleted since the build began', async () => {
    generateLarge(3);
    const live = liveIds();
    search.prepareSearchIndex();
    await afterFirstSlice();
    store.setNoteContent(live[0], 'quokka premier');
    store.setNoteContent(live.at(-1), 'quokka dernier');
    store.deleteNote(live[1]);
    store.createNote({ title: 'Nouvelle', content: 'quokka nouveau' });
    const early = await search.searchNotesSoon('quokka').done;
    expect(titles(early)).toEqual(titles(fixture.referenceSearch('quokka')));
    expect(titles(early)).toHaveLength(3);
    await search.whenSearchIndexReady();
  });

  it('reads and indexes in slices that each keep within their budget, on a stub clock', async () => {
    const { HURRIED_SLICE_MS } = await import('./idle-slices.js');
    const { TextScan } = await import('./search-scan.js');
    generateLarge(7);
    const STEP_MS = 4;
    let clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => clock);
    added.mockRestore();
    const add = MiniSearch.prototype.add;
    const read = TextScan.prototype.read;
    vi.spyOn(MiniSearch.prototype, 'add').mockImplementation(function (document) {
      clock += STEP_MS;
      return add.call(this, document);
    });
    vi.spyOn(TextScan.prototype, 'read').mockImplementation(function (document) {
      clock += STEP_MS;
      return read.call(this, document);
    });
    const spans = [];
    const realSetTimeout = globalThis.setTimeout;
    vi.spyOn(globalThis, 'setTimeout').mockImplementation((run, ms, ...rest) =>
      realSetTimeout(() => {
        const start = clock;
        run(...rest);
        spans.push(clock - start);
      }, ms),
    );
    search.prepareSearchIndex();
    const early = search.searchNotesSoon('mo ti');
    await early.done;
    await search.whenSearchIndexReady();
    expect(spans.filter((span) => span > 0).length).toBeGreaterThan(20);
    expect(Math.max(...spans)).toBeLessThanOrEqual(HURRIED_SLICE_MS + STEP_MS);
  });
});

describe('searches begun one after the other while the index is being built', () => {
  it('pause the build for a while, never for good', async () => {
    const { TextScan } = await import('./search-scan.js');
    generateLarge(9);
    // Each note read or indexed takes 4 ms on a stub clock.
    let clock = 0;
    vi.spyOn(performance, 'now').mockImplementation(() => clock);
    added.mockImplementation(function (document) {
      clock += 4;
      return addOriginal.call(this, document);
    });
    const read = TextScan.prototype.read;
    vi.spyOn(TextScan.prototype, 'read').mockImplementation(function (document) {
      clock += 4;
      return read.call(this, document);
    });
    search.prepareSearchIndex();
    await afterFirstSlice();
    // Only this workspace's notes: the builds of earlier tests' modules may still run.
    const ours = new Set(store.listNotes().map((n) => n.id));
    const indexed = () => added.mock.calls.filter(([document]) => ours.has(document.id)).length;
    // Each search is left after its first slice for the next one.
    const restart = async (times) => {
      for (let i = 0; i < times; i += 1) {
        const early = search.searchNotesSoon(`mo ${i}`);
        await afterFirstSlice();
        early.cancel();
      }
    };
    const before = indexed();
    expect(before).toBeGreaterThan(0);
    await restart(10);
    expect(clock).toBeLessThan(search.BUILD_PAUSE_MS);
    expect(indexed()).toBe(before);
    while (clock <= search.BUILD_PAUSE_MS) await restart(1);
    await restart(5);
    expect(indexed()).toBeGreaterThan(before);
    await search.whenSearchIndexReady();
  });
});

describe('a note longer than an index chunk', () => {
  // Lines of words, a word of its own on the first line and another on the last line only.
  const longText = (units, last) => `premièrement\n${'une ligne de mots ordinaires\n'.repeat(Math.ceil(units / 29))}${last}\n`;

  it.each([
    ['a little over one chunk', 1.2],
    ['several chunks', 3.5],
  ])('is indexed by parts at line ends over several steps when %s long, found once by any of its words, beside normal notes as before', async (_, chunks) => {
    fixture.generateWorkspace(30);
    const reference = fixture.referenceIndex();
    const queries = fixture.QUERIES.map(([query]) => query).filter((query) => !/ligne|mots|ordinaires|une/.test(query));
    const normal = queries.map((query) => fixture.referenceSearch(query, {}, reference));
    const long = store.createNote({ title: 'Très longue', content: longText(chunks * search.INDEX_CHUNK_UNITS, 'zanzibar') });
    search.prepareSearchIndex();
    await search.whenSearchIndexReady();
    const contents = added.mock.calls.map(([document]) => document.content);
    expect(Math.max(...contents.map((content) => content.length))).toBeLessThanOrEqual(search.INDEX_CHUNK_UNITS);
    const parts = added.mock.calls.filter(([document]) => document.title === 'Très longue').map(([document]) => document.content);
    expect(parts.length).toBe(Math.ceil(chunks));
    expect(parts.join('')).toBe(store.getNoteContent(long));
    expect(parts.every((part) => part.endsWith('\n'))).toBe(true);
    // Words far apart lie in different parts: the note is found by them together all the same.
    for (const query of ['zanzibar', 'ordinaires', 'longue zanzibar', 'premièrement zanzibar', 'zanzib premi']) {
      expect(search.searchNotes(query).map((r) => r.note.id)).toEqual([long]);
    }
    expect(search.searchNotes('premièrement introuvablexyz')).toEqual([]);
    // The normal notes found, the long note aside, as a bare index of them finds them (their
    // order follows the lengths of all the documents).
    const without = (results) => results.filter((r) => r.note.id !== long).map((r) => r.note.id).sort();
    expect(queries.map((query) => without(search.searchNotes(query)))).toEqual(normal.map(without));
    // Re-indexed after a change, the long note leaves no document of its former text behind.
    store.setNoteContent(long, 'court');
    expect(search.searchNotes('zanzibar')).toEqual([]);
    expect(search.searchNotes('court').map((r) => r.note.id)).toEqual([long]);
  });
});
