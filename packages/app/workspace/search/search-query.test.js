import { describe, expect, it } from 'vitest';
import { matchesTagFilters, parseSearchQuery } from './search-query.js';

describe('parseSearchQuery', () => {
  it.each([
    ['words only', 'plan  de\tprojet ', { text: 'plan de projet', tags: [] }],
    ['a tag alone, lower-cased', '#Projet', { text: '', tags: ['projet'] }],
    ['tags among words', 'plan #Projet/A réunion #idée', { text: 'plan réunion', tags: ['projet/a', 'idée'] }],
    ['a lone "#" is text', '#', { text: '#', tags: [] }],
    ['"#" inside a word is text', 'c#', { text: 'c#', tags: [] }],
    ['blanks only', '   ', { text: '', tags: [] }],
    ['nothing', undefined, { text: '', tags: [] }],
  ])('%s', (_, query, expected) => {
    expect(parseSearchQuery(query)).toEqual(expected);
  });
});

describe('matchesTagFilters', () => {
  it.each([
    [['projet'], ['projet'], true],
    [['projet/a'], ['projet'], true],
    [['projets'], ['projet'], false],
    [['projet'], ['projet/a'], false],
    [['projet/a', 'idée'], ['projet', 'idée'], true],
    [['projet/a'], ['projet', 'idée'], false],
    [[], [], true],
  ])('tags %j with filters %j: %s', (tags, filters, expected) => {
    expect(matchesTagFilters(tags, filters)).toBe(expected);
  });
});
