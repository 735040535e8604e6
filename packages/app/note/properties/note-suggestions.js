// The notes a list property suggests while a link is typed.
import { isWikiLink } from '../../workspace/notes/frontmatter.js';

export const SUGGESTION_MIN_QUERY = 3;
export const SUGGESTION_LIMIT = 6;

const LINK_KEY_RE = /(?:^|[^\p{L}\p{N}_])(?:links?|liens?)(?:$|[^\p{L}\p{N}_])/iu;

/** Lower case, accents removed: how titles and queries are compared. */
export function foldForTitleMatch(text) {
  return String(text ?? '')
    .toLowerCase()
    .normalize('NFD')
    .replace(/[\u0300-\u036f]/g, '');
}

/** Whether a list's input suggests notes: a typed "[[", a list of links, or an empty list named for links. */
export function isLinkMode(key, items, typed) {
  if (typed.startsWith('[[')) return true;
  if (items.length > 0) return items.every(isWikiLink);
  return LINK_KEY_RE.test(key);
}

/** The query typed text stands for, without the link brackets. */
export function suggestionQuery(typed) {
  return foldForTitleMatch(typed.replace(/^\[\[/, '').replace(/\]\]?$/, '').trim()).trim();
}

/** Notes not archived whose title holds the query, most recently changed first; none under three letters. */
export function suggestNotes(notes, query) {
  if (query.length < SUGGESTION_MIN_QUERY) return [];
  return notes
    .filter((note) => !note.archived && foldForTitleMatch(note.title).includes(query))
    .sort((a, b) => b.updatedAt - a.updatedAt)
    .slice(0, SUGGESTION_LIMIT);
}
