import { describe, expect, it } from 'vitest';
import { extractTags } from './tags.js';
import { extractTagsAndLinks } from './text-facts.js';
import { extractWikiLinks } from './wikilinks.js';

const TEXTS = [
  ['an empty text', ''],
  ['tags and links on several lines', '# Titre\n#projet/suivi et [[Note 1]]\n- [ ] #Tâche avec [[Autre|alias]] #projet/suivi'],
  ['tags and links in inline code', 'Hors code #dehors `#dedans [[Caché]]` et [[Vu]]'],
  ['a fence, closed then unclosed', '#avant\n```\n#dans [[Dans]]\n```\n#après [[Après]]\n```js\n#jamais [[Jamais]]'],
  ['digits only, blank targets, quotes', '#2024 #a1 [[ ]] [["Cité"]] [[Même]] [[Même]]'],
];

describe('the tags and links of a text read together', () => {
  it.each(TEXTS)('are those of the two readings apart, for %s', (_, text) => {
    expect(extractTagsAndLinks(text)).toEqual({ tags: extractTags(text), links: extractWikiLinks(text) });
  });
});
