import { describe, expect, it } from 'vitest';
import { countWords } from './word-count.js';

describe('countWords', () => {
  it.each([
    ['a blank note', '', 0],
    ['only whitespace', ' \n\t ', 0],
    ['three words, two spaces and a line break', 'un  deux\ntrois', 3],
    ['markup and front matter count', '---\ntags: [a]\n---\n# Titre **gras**', 7],
    ['CRLF text', 'un\r\ndeux\r\n', 2],
  ])('%s', (_, text, expected) => {
    expect(countWords(text)).toBe(expected);
  });
});
