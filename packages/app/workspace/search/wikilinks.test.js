import { describe, expect, it } from 'vitest';
import { extractWikiLinks } from './wikilinks.js';

describe('extractWikiLinks', () => {
  it.each([
    ['targets before the alias, trimmed and unquoted', 'voir [[Projet A|le projet]] et [[ \'Projet B\' ]]', ['Projet A', 'Projet B']],
    ['each target once, first-seen order', '[[B]] [[A]] [[B|autre]] [[A]]', ['B', 'A']],
    ['case kept, so differing cases are distinct texts', '[[Plan]] [[plan]]', ['Plan', 'plan']],
    ['double quotes and mixed runs removed', '[[ "\'Idée\'" ]]', ['Idée']],
    ['nothing inside inline code or a fence', '`[[a]]` ```\n[[b]]\n``` [[c]]', ['c']],
    ['no link across a line break', '[[a\nb]] [[c]]', ['c']],
    ['a blank or quotes-only target names nothing', "[[  ]] [[ '' ]] [[x]]", ['x']],
    ['CRLF text', 'a [[Un]]\r\nb [[Deux|2]]\r\n', ['Un', 'Deux']],
    ['an alias may hold "|"', '[[a|b|c]]', ['a']],
  ])('%s', (_, text, expected) => {
    expect(extractWikiLinks(text)).toEqual(expected);
  });
});
