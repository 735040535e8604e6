/**
 * The tags, link targets and excerpt of each note's text, extracted once per version of the text.
 * Functions that visit every note (backlinks, link graph, tag tree, search filters) read them
 * here instead of scanning every text again; a change of a text drops its entry.
 */
import { contentsMap, workspaceDoc } from './doc.js';
import { getNoteContent } from './notes.js';
import { observeNoteChanges } from './note-changes.js';
import { plainExcerpt } from './excerpt.js';
import { extractTags } from './tags.js';
import { extractWikiLinks } from './wikilinks.js';

const cache = new Map();
let watching = false;

function extractFacts(id) {
  const text = getNoteContent(id);
  const tags = extractTags(text);
  const links = extractWikiLinks(text);
  return {
    tags,
    lowerTags: tags.map((t) => t.toLowerCase()),
    links,
    linkKeys: new Set(links.map((t) => t.toLowerCase())),
  };
}

/**
 * { tags, lowerTags, links, linkKeys } of a note's current text: `extractTags`, the same
 * lower-cased, `extractWikiLinks`, and those targets lower-cased. Read-only.
 */
export function noteFacts(id) {
  if (!watching) {
    watching = true;
    observeNoteChanges({ onText: (changed) => cache.delete(changed) });
  }
  // Observers run at the end of a transaction: inside one, a cached entry may be stale.
  if (workspaceDoc._transaction) return extractFacts(id);
  let facts = cache.get(id);
  if (!facts) {
    facts = extractFacts(id);
    if (contentsMap.has(id)) cache.set(id, facts);
  }
  return facts;
}

/** `plainExcerpt` of a note's current text at the default length, kept with its other facts. */
export function noteExcerpt(id) {
  const facts = noteFacts(id);
  facts.excerpt ??= plainExcerpt(getNoteContent(id));
  return facts.excerpt;
}
