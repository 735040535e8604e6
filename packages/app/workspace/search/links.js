/**
 * Links between notes by title: the outgoing links of every note, the backlinks of one note and
 * the link graph. A target names a note when both, trimmed and lower-cased, are equal. Computed
 * on demand; these functions never create notes.
 */
import { getNoteContent } from '../notes/notes.js';
import { matchSnippet } from './excerpt.js';
import { noteFacts } from './note-facts.js';
import { newestFirst, scanNotes } from './note-scan.js';

const titleKey = (title) => String(title ?? '').trim().toLowerCase();

function resolveOutgoing(entries) {
  const idByTitle = new Map();
  for (const e of entries) idByTitle.set(titleKey(e.title), e.id);
  const out = new Map();
  for (const e of entries) {
    const targets = new Set();
    for (const key of noteFacts(e.id).linkKeys) {
      const target = idByTitle.get(key);
      if (target !== undefined && target !== e.id) targets.add(target);
    }
    out.set(e.id, targets);
  }
  return out;
}

/**
 * Map from every note's id, archived ones included, to the set of ids its wikilinks name; of
 * several notes sharing a title, the last in map order receives the links.
 */
export function outgoingLinks() {
  return resolveOutgoing(scanNotes());
}

/** The non-archived other notes whose wikilinks name `title`, as { note, snippet }, newest first. */
export function findBacklinks(noteId, title) {
  const key = titleKey(title);
  const linking = scanNotes().filter((e) => e.id !== noteId && !e.archived && noteFacts(e.id).linkKeys.has(key));
  return newestFirst(linking).map((e) => ({
    note: e.note(),
    snippet: matchSnippet(getNoteContent(e.id), `[[${title}`),
  }));
}

/**
 * { nodes: [{ id, title, links }], edges: [{ source, target }] } over the notes that are not
 * archived; `links` counts incoming edges plus every outgoing link, to archived notes too.
 */
export function linkGraph() {
  const entries = scanNotes();
  const outgoing = resolveOutgoing(entries);
  const archived = new Set(entries.filter((e) => e.archived).map((e) => e.id));
  const incoming = new Map();
  const edges = [];
  for (const [source, targets] of outgoing) {
    if (archived.has(source)) continue;
    for (const target of targets) {
      if (archived.has(target)) continue;
      edges.push({ source, target });
      incoming.set(target, (incoming.get(target) ?? 0) + 1);
    }
  }
  const nodes = entries
    .filter((e) => !e.archived)
    .map((e) => ({ id: e.id, title: e.title, links: (incoming.get(e.id) ?? 0) + outgoing.get(e.id).size }));
  return { nodes, edges };
}
