// Search, index updates and backlinks over a workspace of 10,000 notes of about 2 KB, each beside
// the same work on a bare MiniSearch index (or a plain scan of every text). Prints figures.
// Run from the repository root: node bench/search.js
import { cpus, loadavg } from 'node:os';
import { setFlagsFromString } from 'node:v8';
import { runInNewContext } from 'node:vm';
import MiniSearch from 'minisearch';
import { getNoteContent, listNotes, setNoteContent, transact, createNote } from '../packages/app/workspace/store.js';
import { rebuildSearchIndex, searchNotes, updateSearchIndex, SEARCH_INDEX_OPTIONS } from '../packages/app/workspace/search.js';
import { findBacklinks } from '../packages/app/workspace/links.js';
import { extractTags } from '../packages/app/workspace/tags.js';
import { extractWikiLinks } from '../packages/app/workspace/wikilinks.js';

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
console.log(`load average ${loadavg().map((x) => x.toFixed(1)).join(' ')} on ${cpus().length} processors`);
console.log(`workspace: ${notes.length} notes, ${(totalBytes / notes.length).toFixed(0)} characters each on average (created in ${ms(createMs)})`);
console.log('');
console.log(`${'operation'.padEnd(44)} ${'ours'.padStart(12)} ${'bare'.padStart(12)} ${'ratio'.padStart(8)}`);

// Building the index: ours reads the workspace and extracts tags; bare gets prepared documents.
const bareDocs = notes.map((n) => {
  const content = getNoteContent(n.id);
  return { id: n.id, title: n.title, content, tags: extractTags(content) };
});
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
row('build the index (10,000 notes)', buildMs, bareBuildMs);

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
  tags.every((f) => result.tags.some((t) => t.toLowerCase() === f || t.toLowerCase().startsWith(`${f}/`)));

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

for (const [label, queries] of [
  ['query without "#tag"', plainQueries],
  ['query with "#tag"', tagQueries],
  ['1- or 2-character prefix', shortQueries],
]) {
  const { ours, theirs } = latencies(queries);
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

// One note changes: our observers mark it, the update re-indexes it alone.
const UPDATE_ROUNDS = 50;
const updateTimes = [];
const bareUpdateTimes = [];
const editAndSearchTimes = [];
for (let i = 0; i < UPDATE_ROUNDS; i++) {
  const note = pick(notes);
  const text = `${getNoteContent(note.id)} ajout${i} #nouveau`;
  setNoteContent(note.id, text);
  updateTimes.push(timeIt(() => updateSearchIndex(note.id)).ms);
  bareUpdateTimes.push(timeIt(() => bare.replace({ id: note.id, title: note.title, content: text, tags: extractTags(text) })).ms);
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
