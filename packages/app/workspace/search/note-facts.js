/**
 * The tags, link targets and excerpt of each note's text, extracted once per version of the text.
 * Functions that visit every note (backlinks, link graph, tag tree, search filters) read them
 * here instead of scanning every text again; a change of a text drops its entry.
 *
 * A long text's tags and links are read in slices between the page's other tasks: meanwhile its
 * note keeps the facts of its version before (none for a new note), and `observeNoteFacts`
 * listeners learn when the new ones are in. So too while a note's text is held (coming in by
 * parts): its facts are read once, on release.
 */
import { contentsMap, workspaceDoc } from '../document/doc.js';
import { getNoteContent, getNoteText } from '../notes/notes.js';
import { observeNoteChanges } from '../changes/note-changes.js';
import { plainExcerpt, plainExcerptOfHead } from './excerpt.js';
import { factsScan } from './facts-scan.js';
import { runInSlices } from './idle-slices.js';
import { extractTagsAndLinks } from './text-facts.js';

// Texts up to this many code units are read at once (a few tens of milliseconds at most).
export const SLICED_FACTS_UNITS = 1 << 20;
// Code units of a text's head that tell its excerpt but for a head of code or markup.
const EXCERPT_HEAD_UNITS = (1 << 22) + 1;

const NO_FACTS = factsOf([], []);

const cache = new Map();
// Facts of the version before, kept while a long text's are read; and those readings.
const standing = new Map();
const scans = new Map();
const held = new Set();
const excerpts = new Map();
const listeners = new Set();
let watching = false;

function factsOf(tags, links) {
  return {
    tags,
    lowerTags: tags.map((t) => t.toLowerCase()),
    links,
    linkKeys: new Set(links.map((t) => t.toLowerCase())),
  };
}

function extractFacts(id) {
  const { tags, links } = extractTagsAndLinks(getNoteContent(id));
  return factsOf(tags, links);
}

const isLong = (id) => (getNoteText(id)?.length ?? 0) > SLICED_FACTS_UNITS;

function textChanged(id) {
  const previous = cache.get(id);
  if (previous) standing.set(id, previous);
  cache.delete(id);
  // A text coming in keeps the excerpt of its head.
  if (!held.has(id)) excerpts.delete(id);
  scans.get(id)?.cancel();
  scans.delete(id);
  if (!contentsMap.has(id)) standing.delete(id);
}

function watch() {
  if (watching) return;
  watching = true;
  observeNoteChanges({ onText: textChanged });
}

// Reads the note's current text (or `pieces`, known to be it) in slices; its facts go in the cache once read.
function scanInSlices(id, pieces = getNoteContent(id)) {
  const scan = factsScan(pieces);
  const slices = runInSlices(() => scan.step());
  scans.set(id, slices);
  slices.done.then(() => {
    if (scans.get(id) !== slices) return;
    scans.delete(id);
    const { tags, links } = scan.facts();
    cache.set(id, factsOf(tags, links));
    standing.delete(id);
    listeners.forEach((listener) => listener(id));
  });
}

/**
 * { tags, lowerTags, links, linkKeys } of a note's current text: `extractTags`, the same
 * lower-cased, `extractWikiLinks`, and those targets lower-cased. Read-only. For a long text
 * being read, those of its version before.
 */
export function noteFacts(id) {
  watch();
  // Observers run at the end of a transaction: inside one, a cached entry may be stale.
  const inTransaction = workspaceDoc._transaction !== null;
  if (held.has(id) || isLong(id)) {
    const facts = cache.get(id);
    if (facts) return facts;
    if (!held.has(id) && !scans.has(id) && !inTransaction) scanInSlices(id);
    return standing.get(id) ?? NO_FACTS;
  }
  if (inTransaction) return extractFacts(id);
  let facts = cache.get(id);
  if (!facts) {
    facts = extractFacts(id);
    if (contentsMap.has(id)) cache.set(id, facts);
  }
  return facts;
}

/** Calls `listener(id)` when facts read after the text's change are in; returns the unsubscribe. */
export function observeNoteFacts(listener) {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

/** Keeps the note's facts as they stand until `releaseNoteFacts`: its text is coming in. */
export function holdNoteFacts(id) {
  watch();
  held.add(id);
}

// The first pieces, joined, up to `units` code units or more; all of them when shorter.
function headOf(pieces, units) {
  const head = [];
  let length = 0;
  for (const piece of pieces) {
    if (length >= units) break;
    head.push(piece);
    length += piece.length;
  }
  return head.join('');
}

/**
 * Ends `holdNoteFacts`: the facts of the text are read (from `pieces`, when given: the note's
 * current text in pieces), and the listeners told when they are in.
 */
export function releaseNoteFacts(id, pieces) {
  held.delete(id);
  excerpts.delete(id);
  if (!contentsMap.has(id)) return;
  if (pieces) {
    const excerpt = plainExcerptOfHead(headOf(pieces, EXCERPT_HEAD_UNITS));
    if (excerpt !== null) excerpts.set(id, excerpt);
  }
  if (cache.has(id)) return;
  if (pieces && isLong(id) && !scans.has(id)) scanInSlices(id, pieces);
  else noteFacts(id);
  if (!scans.has(id)) listeners.forEach((listener) => listener(id));
}

/** `plainExcerpt` of a note's current text at the default length (it reads the head only). */
export function noteExcerpt(id) {
  watch();
  let excerpt = excerpts.get(id);
  if (excerpt === undefined) {
    excerpt = plainExcerpt(getNoteContent(id));
    if (workspaceDoc._transaction === null && contentsMap.has(id)) excerpts.set(id, excerpt);
  }
  return excerpt;
}
