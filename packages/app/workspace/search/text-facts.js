/** The tags and link targets of a text read together, its code blanked once for both. */
import { stripCode } from './code-spans.js';
import { collectTags } from './tags.js';
import { collectWikiLinks } from './wikilinks.js';

/**
 * { tags: `extractTags(text)`, links: `extractWikiLinks(text)` }. Every note's text is read so at
 * start: a blanked copy of each for each reading would be twice the garbage.
 */
export function extractTagsAndLinks(text) {
  const plain = stripCode(text);
  const tags = new Set();
  const links = new Set();
  collectTags(plain, tags);
  collectWikiLinks(plain, links);
  return { tags: [...tags], links: [...links] };
}
