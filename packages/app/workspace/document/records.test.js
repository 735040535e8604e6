import { beforeEach, describe, expect, it } from 'vitest';
import { getNote, listNotes, notesMap, transact } from '../notes/store.js';
import { isKnownTime, MISSING_TIME, readTime } from './records.js';
import { newestFirst, scanNotes } from '../search/note-scan.js';
import { addNote, clearWorkspace } from '../notes/test-fixture.js';

const VALID = Date.UTC(2024, 4, 1);

// A time from another device, with whether it makes a date.
const TIMES = [
  ['far beyond the dates', 1e300, false],
  ['far before the dates', -1e16, false],
  ['just past the last date', 8.64e15 + 1, false],
  ['NaN', NaN, false],
  ['Infinity', Infinity, false],
  ['a year as text', '2024', false],
  ['null', null, false],
  ['undefined', undefined, false],
  ['a valid time', VALID, true],
  ['the last date', 8.64e15, true],
  ['a date before 1970', -1e12, true],
];

beforeEach(() => clearWorkspace());

describe('readTime', () => {
  it.each(TIMES)('reads %s (%s) as a date: %s', (_case, value, valid) => {
    expect(readTime(value)).toBe(valid ? value : MISSING_TIME);
    expect(isKnownTime(readTime(value))).toBe(valid);
    if (valid) expect(Number.isNaN(new Date(readTime(value)).getTime())).toBe(false);
  });

  it.each(TIMES)('gives a note whose dates are %s no invalid date', (_case, value, valid) => {
    const id = addNote('Datée');
    transact(() => {
      notesMap.get(id).set('createdAt', value);
      notesMap.get(id).set('updatedAt', value);
    });
    const expected = valid ? value : MISSING_TIME;
    expect(getNote(id)).toMatchObject({ createdAt: expected, updatedAt: expected });
    expect(listNotes()[0]).toMatchObject({ createdAt: expected, updatedAt: expected });
  });
});

describe('newestFirst', () => {
  it('puts notes without a real modification date last, in map order, whatever they hold', () => {
    for (const [name, value] of TIMES) {
      const id = addNote(name);
      transact(() => notesMap.get(id).set('updatedAt', value));
    }
    addNote('recent', '', { updatedAt: VALID + 1 });
    expect(newestFirst(scanNotes()).map((e) => e.title)).toEqual([
      'the last date',
      'recent',
      'a valid time',
      ...TIMES.filter(([, , valid]) => !valid).map(([name]) => name),
      'a date before 1970',
    ]);
  });
});
