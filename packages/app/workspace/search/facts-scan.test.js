import { describe, expect, it } from 'vitest';
import { factsScan } from './facts-scan.js';
import { extractTags } from './tags.js';
import { extractWikiLinks } from './wikilinks.js';

const scanAll = (text, units) => {
  const scan = factsScan(text, units);
  let steps = 0;
  while (scan.step()) steps += 1;
  return { ...scan.facts(), steps };
};

// Each construct that could be cut between parts: fences (closed, unclosed, four backquotes, one
// that joins the lines around it), inline code, tags and links at line starts and ends.
const TEXTS = [
  ['tags and links on several lines', '#un texte [[Lien]] #deux\n(#trois) [[Autre|alias]]\n#quatre'],
  ['a fence over lines', 'avant #a\n```\n#dedans [[Non]]\n```\naprès #b [[Oui]]'],
  ['an unclosed fence', '#a\n```js\n#b\n[[C]]\n#d'],
  ['four backquotes', '#a ````\n#b\n```` #c\n#d'],
  ['a fence that joins two lines', '`x```\n#non\n```y` #oui [[L```\n]]\n```]] #e'],
  ['inline code and a link with code', 'le `#code` et #tag [[a `b` c]] ``#z`` [[x]]'],
  ['digits and hierarchies', '#123 #projet/a/b #é_1-2\n#2026 (#fin)'],
  ['pairs and blanks', '😀 #émoji😀 [[  "Cité"  ]] [[ ]]\r\n#cr\r#après'],
  ['a long line', `${'mot #t1 '.repeat(40)}[[fin]]`],
  ['backquotes only', '``````````'],
  ['empty', ''],
];

describe('factsScan', () => {
  it.each(TEXTS)('gives the tags and links of the whole text for %s, whatever the parts and pieces', (_case, text) => {
    const whole = { tags: extractTags(text), links: extractWikiLinks(text) };
    for (const units of [1, 2, 3, 5, 8, 13, 1000]) {
      for (const size of [0, 1, 4, 7]) {
        const pieces = size === 0 ? text : Array.from({ length: Math.ceil(text.length / size) }, (_, i) => text.slice(i * size, (i + 1) * size));
        const { tags, links } = scanAll(pieces, units);
        expect({ units, size, tags, links }).toEqual({ units, size, ...whole });
      }
    }
  });

  it('reads a part a step', () => {
    expect(scanAll('#a\n'.repeat(10), 6).steps).toBe(5);
    expect(scanAll(['#a\n'.repeat(5), '', '#a\n'.repeat(5)], 6).steps).toBe(6);
  });
});
