// The search index built in idle slices over one very long note (a Markdown file of many MB
// imported whole) beside the same text in notes of ordinary size, each in a process of its own
// (fresh workspace modules): the build's time, its longest task (the longest wait of a 5 ms
// timer) and a search once built; the notes' tags are read beforehand. Prints figures.
// Run from the repository root: node bench/search-long-note.js [megabytes, 30 by default]
import { execFileSync } from 'node:child_process';
import { cpus } from 'node:os';
import { fileURLToPath } from 'node:url';
import { longestTask } from './support/longest-task.js';

const SELF = fileURLToPath(import.meta.url);
const RUNS = 3;
const LINE = 'Une ligne de texte ordinaire avec quelques mots, pour remplir le fichier. é ✓\n';
// The ordinary notes of the reference: about 2 KB each.
const NOTE_LINES = 25;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function runCase(kind, megabytes) {
  await import('fake-indexeddb/auto');
  const { createNote, listNotes } = await import('../packages/app/workspace/notes/store.js');
  const { noteFacts } = await import('../packages/app/workspace/search/note-facts.js');
  const search = await import('../packages/app/workspace/search/search.js');
  const lines = Math.ceil((megabytes * 1e6) / LINE.length);
  if (kind === 'long') createNote({ title: 'Gros', content: `${LINE.repeat(lines)}zanzibar\n` });
  else {
    for (let i = 0; i < lines; i += NOTE_LINES) createNote({ title: `Note ${i}`, content: LINE.repeat(NOTE_LINES) });
    createNote({ title: 'Gros', content: 'zanzibar\n' });
  }
  // The notes' tags read beforehand, as an import reads a long file's in slices of its own.
  for (const { id } of listNotes()) noteFacts(id);
  const { took: build, longest } = await longestTask(() => {
    search.prepareSearchIndex();
    return search.whenSearchIndexReady();
  });
  const at = performance.now();
  const found = search.searchNotes('zanzibar').map((r) => r.note.title);
  const query = performance.now() - at;
  console.log(JSON.stringify({ build, longest, query, found: found.length === 1 && found[0] === 'Gros' }));
}

const ms = (v) => `${v.toFixed(0).padStart(7)} ms`;

if (process.argv[2] === '--case') {
  await runCase(process.argv[3], Number(process.argv[4]));
} else {
  const megabytes = Number(process.argv[2] ?? 30);
  console.log(`Search index over one long note, Node ${process.version}, ${cpus()[0]?.model ?? 'unknown CPU'}, median of ${RUNS} runs`);
  console.log(`${''.padEnd(28)}${'build'.padStart(10)}  ${'longest task'.padStart(12)}  ${'search'.padStart(10)}`);
  const rows = {};
  for (const kind of ['notes', 'long']) {
    const runs = [];
    for (let r = 0; r < RUNS; r++) {
      const out = execFileSync(process.execPath, ['--max-old-space-size=8000', SELF, '--case', kind, String(megabytes)], { encoding: 'utf8' });
      runs.push(JSON.parse(out.trim().split('\n').at(-1)));
    }
    const row = { build: median(runs.map((r) => r.build)), longest: median(runs.map((r) => r.longest)), query: median(runs.map((r) => r.query)) };
    rows[kind] = row;
    const label = kind === 'long' ? `${megabytes} MB in one note` : `${megabytes} MB in 2 KB notes`;
    console.log(`${label.padEnd(26)}${ms(row.build)}  ${ms(row.longest).padStart(12)}  ${ms(row.query)}`);
    if (!runs.every((r) => r.found)) process.exitCode = 1;
  }
  console.log(`one note against 2 KB notes: longest task ${(rows.long.longest / rows.notes.longest).toFixed(1)} x, build ${(rows.long.build / rows.notes.build).toFixed(1)} x`);
}
