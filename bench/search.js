// Search, index updates and backlinks over a workspace of 10,000 notes of about 2 KB, each beside
// the same work on a bare MiniSearch index with the same options (or a plain scan of every text),
// measured in the same run. Prints figures, and checks that the results are the bare index's.
// Run from the repository root: node bench/search.js
import { execFileSync } from 'node:child_process';
import { cpus, loadavg } from 'node:os';
import { monitorEventLoopDelay } from 'node:perf_hooks';
import { fileURLToPath } from 'node:url';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import MiniSearch from 'minisearch';
import * as Y from 'yjs';
import { workspaceDoc } from '../packages/app/workspace/document/doc.js';
import { getNoteContent, listNotes, setNoteContent, transact, createNote } from '../packages/app/workspace/notes/store.js';
import {
  prepareSearchIndex,
  rebuildSearchIndex,
  searchIndexReady,
  searchNotes,
  searchNotesSoon,
  updateSearchIndex,
  whenSearchIndexReady,
  SEARCH_INDEX_OPTIONS,
} from '../packages/app/workspace/search/search.js';
import { findBacklinks } from '../packages/app/workspace/search/links.js';
import { noteFacts } from '../packages/app/workspace/search/note-facts.js';
import { parseSearchQuery } from '../packages/app/workspace/search/search-query.js';
import { extractTags } from '../packages/app/workspace/search/tags.js';
import { extractWikiLinks } from '../packages/app/workspace/search/wikilinks.js';
import { storeWorkspace } from './support/stored-workspace.js';

// The first search is measured in processes of its own (this file run with the phase's name),
// each with nothing built yet and no other index in memory.
const FIRST_SEARCH_PHASE = process.argv[2];
const FIRST_QUERY = 'projet';

const NOTE_COUNT = 10_000;
const NOTE_BYTES = 2_000;
const QUERY_COUNT = 200;

// A fixed pseudo-random sequence, so that every run measures the same workspace.
let seed = 42;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4_294_967_296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

// French-like text: a few hundred common words, then a long tail of rarer ones (Zipf's law).
const COMMON = (
  'le la les de des du un une et en à au aux que qui dans pour par sur avec pas plus ce cette ces il elle ' +
  'ils nous vous on est sont être avoir fait faire mais ou où comme tout tous bien très aussi puis alors ' +
  'donc leur leurs son sa ses mon ma mes notre nos votre vos se ne y si sans sous entre après avant'
).split(' ');
const SYLLABLES = ['ra', 'mo', 'ti', 'ne', 'lu', 'ca', 'pé', 'ri', 'son', 'dé', 'vo', 'gan', 'bré', 'tu', 'fi', 'lo', 'zé', 'char', 'mi', 'pou', 'ter', 'bal', 'cou', 'vin', 'es', 'ou', 'ja', 'quel'];
const RARE = Array.from({ length: 40_000 }, () => {
  let w = '';
  const n = 2 + Math.floor(random() * 3);
  for (let i = 0; i < n; i++) w += pick(SYLLABLES);
  return w;
});
const WORDS = [...new Set([...COMMON, ...RARE])];
// Cumulative 1/rank weights, so that a word is drawn by binary search.
const CUMULATIVE = [];
WORDS.reduce((sum, _, rank) => {
  CUMULATIVE.push(sum + 1 / (rank + 1));
  return sum + 1 / (rank + 1);
}, 0);
function zipfWord() {
  const x = random() * CUMULATIVE[CUMULATIVE.length - 1];
  let lo = 0;
  let hi = CUMULATIVE.length - 1;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (CUMULATIVE[mid] < x) lo = mid + 1;
    else hi = mid;
  }
  return WORDS[lo];
}
const rareWord = () => WORDS[COMMON.length + Math.floor(random() * (WORDS.length - COMMON.length))];
const TAGS = ['projet', 'projet/alpha', 'projet/beta', 'idée', 'réunion', 'lecture', 'aide/sync', 'perso', 'travail/client', 'archive/2024'];
const TITLES = Array.from({ length: NOTE_COUNT }, (_, i) => `${rareWord()} ${zipfWord()} ${rareWord()} ${i}`);

function noteText() {
  const lines = [`# ${rareWord()} ${zipfWord()}`, ''];
  let size = 0;
  while (size < NOTE_BYTES) {
    const words = Array.from({ length: 12 }, zipfWord);
    if (random() < 0.3) words.push(`#${pick(TAGS)}`);
    if (random() < 0.3) words.push(`[[${pick(TITLES)}]]`);
    if (random() < 0.05) words.push('`code [[pas un lien]]`');
    const line = words.join(' ');
    lines.push(line);
    size += line.length + 1;
  }
  return lines.join('\n');
}

// A full collection between phases, so that one phase's garbage is not charged to the next.
setFlagsFromString('--expose-gc');
const collectGarbage = runInNewContext('gc');

function timeIt(fn) {
  const start = performance.now();
  const result = fn();
  return { ms: performance.now() - start, result };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p99 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * 0.99))];
const ms = (x) => `${x.toFixed(2)} ms`;
const ratio = (ours, bare) => `${(ours / bare).toFixed(2)}×`;

function row(label, ours, bare) {
  console.log(`${label.padEnd(44)} ${ms(ours).padStart(12)} ${ms(bare).padStart(12)} ${ratio(ours, bare).padStart(8)}`);
}

// The workspace.
const { ms: createMs } = timeIt(() =>
  transact(() => {
    for (const title of TITLES) createNote({ title, content: noteText() });
  }),
);
const notes = listNotes();
const totalBytes = notes.reduce((sum, n) => sum + getNoteContent(n.id).length, 0);
// Every build finds the notes' tags already extracted, as after the tag tree at start; the bare
// index gets them prepared.
for (const n of notes) noteFacts(n.id);

// The longest task while `run` goes on, read from the event loop's delays (1 ms resolution).
async function longestTask(run) {
  const delays = monitorEventLoopDelay({ resolution: 1 });
  delays.enable();
  const start = performance.now();
  await run();
  const wall = performance.now() - start;
  delays.disable();
  return { wall, longest: delays.max / 1e6 };
}

// The built page with this workspace stored, typed into as a person types (about 8 keys a
// second): the page's long tasks, read by a PerformanceObserver from before the page's scripts.
const TYPING_DELAY_MS = 120;

// Types `text` into the search box; resolves with the long tasks from the first key until the
// results show, and the time from the first key to them.
async function typeQuery(page, text) {
  const box = page.getByRole('searchbox', { name: 'Recherche plein texte' });
  await box.click();
  const start = await page.evaluate(() => performance.now());
  await page.keyboard.type(text, { delay: TYPING_DELAY_MS });
  const shown = await page
    .waitForFunction(() => /résultat/.test(document.querySelector('.sidebar-scroll .section-title')?.textContent ?? '') && performance.now(), null, {
      polling: 'raf',
      timeout: 180_000,
    })
    .then((handle) => handle.jsonValue());
  // Results found before the index is built show in a busy section; then the index's own.
  const settled = await page
    .waitForFunction(() => document.querySelector('.sidebar-scroll section:not([aria-busy]) .section-title') && performance.now(), null, {
      polling: 'raf',
      timeout: 180_000,
    })
    .then((handle) => handle.jsonValue());
  // A long task is reported once it ends: the frame after the results lets the last one in.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const tasks = await page.evaluate((from) => window.benchLongTasks.filter(([at]) => at >= from).map(([, length]) => length), start);
  const over50 = await page.evaluate((from) => window.benchLongTasks.filter(([at]) => at >= from).map(([at, length]) => [Math.round(at - from), Math.round(length)]), start);
  return { longest: Math.max(0, ...tasks), over100: tasks.filter((t) => t > 100).length, afterFirstKey: shown - start, settled: settled - start, tasks: over50 };
}

async function typingInThePage() {
  let browser;
  try {
    const { launchBrowser, DIST } = await import('../tests/e2e/support/browser.js');
    const { startServer } = await import('../scripts/server/server.js');
    browser = await launchBrowser();
    const served = await startServer({ root: DIST, port: 0 });
    const { url } = served;
    try {
      const page = await browser.context.newPage();
      await storeWorkspace(page, url, Y.encodeStateAsUpdate(workspaceDoc));
      await page.addInitScript(() => {
        localStorage.setItem('orvanne.view', 'notes');
        window.benchLongTasks = [];
        new PerformanceObserver((list) => {
          for (const entry of list.getEntries()) window.benchLongTasks.push([entry.startTime, entry.duration]);
        }).observe({ type: 'longtask', buffered: true });
      });
      await page.goto(url);
      await page.locator('.sidebar .tree-item.note').first().waitFor({ timeout: 180_000 });
      const atStart = await typeQuery(page, FIRST_QUERY);
      await page.getByRole('button', { name: 'Effacer la recherche' }).click();
      await page.locator('.sidebar .tree-item.note').first().waitFor();
      const ready = await typeQuery(page, 'réunion');
      await page.close();
      return { atStart, ready };
    } finally {
      await served.close();
    }
  } catch (err) {
    return { error: err.message.split('\n')[0] };
  } finally {
    await browser?.close();
  }
}

const FIRST_SEARCH_PHASES = {
  // As it was: the first search builds the whole index in the keystroke's task.
  keystroke: async () => ({ ms: timeIt(() => searchNotes(FIRST_QUERY)).ms }),
  // The bare index built and searched in one task.
  bare: async () => ({
    ms: timeIt(() => {
      const index = new MiniSearch(SEARCH_INDEX_OPTIONS);
      index.addAll(notes.map((n) => ({ id: n.id, title: n.title, content: getNoteContent(n.id), tags: noteFacts(n.id).tags })));
      return index.search(FIRST_QUERY).slice(0, 50);
    }).ms,
  }),
  // As the sidebar does now: the index built in idle slices after start, then searched.
  idle: async () => {
    const build = await longestTask(async () => {
      prepareSearchIndex();
      while (!searchIndexReady()) await new Promise((resolve) => setTimeout(resolve, 5));
    });
    const first = timeIt(() => searchNotes(FIRST_QUERY)).ms;
    const second = timeIt(() => searchNotes('réunion')).ms;
    return { ...build, first, second };
  },
  // A search typed at once, a key every 120 ms as a person types, answered without waiting for
  // the index (the notes not in it yet read in slices); then the index built.
  early: async () => {
    let results = 0;
    let count = 0;
    const build = await longestTask(async () => {
      const start = performance.now();
      prepareSearchIndex();
      let search = null;
      for (let n = 1; n <= FIRST_QUERY.length; n += 1) {
        search?.cancel();
        search = searchNotesSoon(FIRST_QUERY.slice(0, n));
        if (n < FIRST_QUERY.length) await new Promise((resolve) => setTimeout(resolve, TYPING_DELAY_MS));
      }
      count = (await search.done).length;
      results = performance.now() - start;
      await whenSearchIndexReady();
    });
    return { ...build, results, count };
  },
  // The built page only.
  page: typingInThePage,
  // A search typed at once: the slices run back to back until its results.
  typed: async () => {
    let results = 0;
    const build = await longestTask(async () => {
      const start = performance.now();
      prepareSearchIndex();
      await whenSearchIndexReady();
      searchNotes(FIRST_QUERY);
      results = performance.now() - start;
    });
    return { ...build, results };
  },
};
if (FIRST_SEARCH_PHASE) {
  console.log(JSON.stringify(await FIRST_SEARCH_PHASES[FIRST_SEARCH_PHASE]()));
  process.exit(0);
}

console.log(`load average ${loadavg().map((x) => x.toFixed(1)).join(' ')} on ${cpus().length} processors`);
console.log(`workspace: ${notes.length} notes, ${(totalBytes / notes.length).toFixed(0)} characters each on average (created in ${ms(createMs)})`);
console.log('');
console.log(`${'operation'.padEnd(44)} ${'ours'.padStart(12)} ${'bare'.padStart(12)} ${'ratio'.padStart(8)}`);
console.log('(bare: a plain MiniSearch index with the same options, or a plain scan, in this run)');

const bareDocs = notes.map((n) => {
  const content = getNoteContent(n.id);
  return { id: n.id, title: n.title, content, tags: extractTags(content) };
});
// The bare filter reads each note's tags beside the index, as ours reads them from the notes: no
// field is stored in either index.
const bareTags = new Map(bareDocs.map((doc) => [doc.id, doc.tags]));
function bareIndex() {
  const index = new MiniSearch(SEARCH_INDEX_OPTIONS);
  index.addAll(bareDocs);
  return index;
}

collectGarbage();
const { ms: bareBuildMs } = timeIt(bareIndex);
collectGarbage();
const { ms: buildMs } = timeIt(() => rebuildSearchIndex());
collectGarbage();
const bare = bareIndex();
collectGarbage();

console.log('');
console.log('Building the index');
row('build the index (10,000 notes), at once', buildMs, bareBuildMs);

// 200 varied queries as people type them: common and rare words, prefixes of three to six
// characters, near spellings, two words, title words; the one- and two-character prefixes of the
// first keystrokes are measured on their own.
function typo(word) {
  const i = 1 + Math.floor(random() * (word.length - 2));
  return word.slice(0, i) + 'x' + word.slice(i + 1);
}
const QUERY_KINDS = [
  ['a word drawn by frequency', () => zipfWord()],
  ['a rare word', () => rareWord()],
  ['a prefix of 3 to 6 characters', () => rareWord().slice(0, 3 + Math.floor(random() * 4))],
  ['a near spelling', () => typo(rareWord())],
  ['a word by frequency and a rare word', () => `${zipfWord()} ${rareWord()}`],
  ['two prefixes of 4 characters', () => `${rareWord().slice(0, 4)} ${rareWord().slice(0, 4)}`],
  ['a title word', () => pick(TITLES).split(' ')[0]],
  ['two title words', () => pick(TITLES).split(' ').slice(0, 2).join(' ')],
];
const plainQueries = Array.from({ length: QUERY_COUNT }, (_, i) => QUERY_KINDS[i % QUERY_KINDS.length][1]());
const shortQueries = Array.from({ length: 40 }, (_, i) => rareWord().slice(0, 1 + (i % 2)));
const tagQueries = Array.from({ length: QUERY_COUNT }, (_, i) => {
  const tag = `#${pick(TAGS).split('/')[0]}`;
  return i % 3 === 0 ? tag : `${tag} ${plainQueries[i]}`;
});

const bareTagFilter = (tags) => (result) =>
  tags.every((f) => (bareTags.get(result.id) ?? []).some((t) => t.toLowerCase() === f || t.toLowerCase().startsWith(`${f}/`)));

function bareSearch(query) {
  const words = query.split(/\s+/).filter(Boolean);
  const tags = words.filter((w) => w.startsWith('#') && w.length > 1).map((w) => w.slice(1).toLowerCase());
  const text = words.filter((w) => !(w.startsWith('#') && w.length > 1)).join(' ');
  const options = tags.length ? { filter: bareTagFilter(tags) } : {};
  return bare.search(text === '' ? MiniSearch.wildcard : text, options).slice(0, 50);
}

// Ours and bare run query by query, alternating which goes first, so that both meet the same
// load and the same collections.
function latencies(queries) {
  searchNotes(queries[0]);
  bareSearch(queries[0]);
  collectGarbage();
  const ours = [];
  const theirs = [];
  queries.forEach((q, i) => {
    const runs = [() => ours.push(timeIt(() => searchNotes(q)).ms), () => theirs.push(timeIt(() => bareSearch(q)).ms)];
    if (i % 2) runs.reverse();
    runs.forEach((run) => run());
  });
  return { ours, theirs };
}

// The results the sidebar shows against the bare index's: ids, order and scores.
function sameResults(q) {
  const ours = searchNotes(q).map((r) => [r.note.id, r.score]);
  const theirs = bareSearch(q).map((r) => [r.id, r.score]);
  return JSON.stringify(ours) === JSON.stringify(theirs);
}

const textLength = (q) => parseSearchQuery(q).text.length;
const all = { ours: [], theirs: [], queries: [] };
console.log('');
console.log('Searching');
for (const [label, queries] of [
  ['query without "#tag"', plainQueries],
  ['query with "#tag"', tagQueries],
  ['1- or 2-character prefix', shortQueries],
]) {
  const { ours, theirs } = latencies(queries);
  all.ours.push(...ours);
  all.theirs.push(...theirs);
  all.queries.push(...queries);
  row(`${label}: median`, median(ours), median(theirs));
  row(`${label}: p99`, p99(ours), p99(theirs));
  row(`${label}: worst`, Math.max(...ours), Math.max(...theirs));
  const slow = ours.filter((t) => t >= 20).length;
  console.log(`${'  queries at 20 ms or more'.padEnd(44)} ${String(slow).padStart(12)} of ${queries.length}`);
  if (queries === plainQueries) {
    QUERY_KINDS.forEach(([kind], k) => {
      const pick = (xs) => xs.filter((_, i) => i % QUERY_KINDS.length === k);
      row(`  median, ${kind}`, median(pick(ours)), median(pick(theirs)));
    });
  }
}
const long = (xs) => xs.filter((_, i) => textLength(all.queries[i]) >= 3);
row('every query of 3 characters or more: median', median(long(all.ours)), median(long(all.theirs)));
row('  p99', p99(long(all.ours)), p99(long(all.theirs)));
row('every query: median', median(all.ours), median(all.theirs));
const checked = [...plainQueries, ...tagQueries.filter((q) => textLength(q) > 0), ...shortQueries];
const same = checked.filter(sameResults).length;
console.log(`${'results identical to the bare index'.padEnd(44)} ${String(same).padStart(12)} of ${checked.length} queries`);
if (same !== checked.length) process.exitCode = 1;

// One note changes: our observers mark it, the update re-indexes it alone.
console.log('');
console.log('Keeping the index current; backlinks');
const UPDATE_ROUNDS = 50;
const updateTimes = [];
const bareUpdateTimes = [];
const editAndSearchTimes = [];
for (let i = 0; i < UPDATE_ROUNDS; i++) {
  const note = pick(notes);
  const text = `${getNoteContent(note.id)} ajout${i} #nouveau`;
  setNoteContent(note.id, text);
  updateTimes.push(timeIt(() => updateSearchIndex(note.id)).ms);
  bareUpdateTimes.push(
    timeIt(() => {
      const tags = extractTags(text);
      bare.replace({ id: note.id, title: note.title, content: text, tags });
      bareTags.set(note.id, tags);
    }).ms,
  );
  setNoteContent(note.id, `${text} encore`);
  editAndSearchTimes.push(timeIt(() => searchNotes(rareWord())).ms);
}
row('update the index after one note changes', median(updateTimes), median(bareUpdateTimes));
row('  worst of 50 updates', Math.max(...updateTimes), Math.max(...bareUpdateTimes));
console.log(`${'  first search after an edit (median)'.padEnd(44)} ${ms(median(editAndSearchTimes)).padStart(12)}`);

// Backlinks of one note: the cached link targets against reading and scanning every text.
function plainBacklinkScan(noteId, title) {
  const key = title.trim().toLowerCase();
  return listNotes().filter(
    (n) => n.id !== noteId && !n.archived && extractWikiLinks(getNoteContent(n.id)).some((t) => t.toLowerCase() === key),
  );
}
// A note that others link to: the first target named in the first note's text.
const linkedTitle = extractWikiLinks(getNoteContent(notes[0].id)).find((t) => t !== 'pas un lien');
const target = notes.find((n) => n.title === linkedTitle);
const { ms: coldMs, result: cold } = timeIt(() => findBacklinks(target.id, target.title));
const { ms: scanMs, result: scanned } = timeIt(() => plainBacklinkScan(target.id, target.title));
const warm = Array.from({ length: 20 }, () => timeIt(() => findBacklinks(target.id, target.title)).ms);
const scans = Array.from({ length: 5 }, () => timeIt(() => plainBacklinkScan(target.id, target.title)).ms);
if (cold.length !== scanned.length) throw new Error(`backlinks differ: ${cold.length} against ${scanned.length}`);
row(`findBacklinks, first call (${cold.length} backlinks)`, coldMs, scanMs);
row('findBacklinks, later calls (median)', median(warm), median(scans));
const edited = pick(notes);
setNoteContent(edited.id, `${getNoteContent(edited.id)} [[${target.title}]]`);
row('findBacklinks after one note changed', timeIt(() => findBacklinks(target.id, target.title)).ms, median(scans));

const phase = (name) => JSON.parse(execFileSync(process.execPath, [fileURLToPath(import.meta.url), name], { encoding: 'utf8', maxBuffer: 1 << 20 }).trim().split('\n').at(-1));
const keystroke = phase('keystroke');
const bareFirst = phase('bare');
const idle = phase('idle');
const typed = phase('typed');
const early = phase('early');
console.log('');
console.log('The first search, each in a fresh process (bare: the bare index built and searched in one task)');
row('first search as it was: its one task', keystroke.ms, bareFirst.ms);
row('index built in idle slices: longest task', idle.longest, bareFirst.ms);
console.log(`${'  slices over after'.padEnd(44)} ${ms(idle.wall).padStart(12)}`);
row('  then the first search', idle.first, bareFirst.ms);
row('  and a second one', idle.second, bareFirst.ms);
row('search typed at start: longest task', typed.longest, bareFirst.ms);
row('  its results after', typed.results, bareFirst.ms);
row('typed key by key, unindexed notes read: answer', early.results, bareFirst.ms);
row('  longest task until the index is built', early.longest, bareFirst.ms);
console.log(`${'  index built after'.padEnd(44)} ${ms(early.wall).padStart(12)}`);

const typing = await typingInThePage();
console.log('');
console.log(`Typing in the search box of the built page, headless Chromium, ${notes.length} notes stored`);
if (typing.error) {
  console.log(`  skipped: ${typing.error}`);
} else {
  const bareTyped = Math.max(...['r', 'ré', 'réu', 'réun', 'réuni', 'réunio', 'réunion'].map((q) => timeIt(() => bare.search(q)).ms));
  row(`"${FIRST_QUERY}" as the notes show: longest task`, typing.atStart.longest, bareFirst.ms);
  console.log(`${'  tasks over 100 ms'.padEnd(44)} ${String(typing.atStart.over100).padStart(12)}`);
  row('  results after the first key', typing.atStart.afterFirstKey, bareFirst.ms);
  row('  the index\'s results after the first key', typing.atStart.settled, bareFirst.ms);
  row('"réunion" with the index built: longest task', typing.ready.longest, bareTyped);
  console.log(`${'  tasks over 100 ms'.padEnd(44)} ${String(typing.ready.over100).padStart(12)}`);
  console.log('  (the browser reports tasks over 50 ms: 0 is none; bare: the bare index built and searched in one');
  console.log('  task, then its slowest search of "r" to "réunion")');
}
