import MiniSearch from 'minisearch';
import { describe, expect, it } from 'vitest';
import { SEARCH_INDEX_OPTIONS } from './search.js';
import { wordTokens } from './word-tokens.js';

const libraryTokens = MiniSearch.getDefault('tokenize');

const CASES = [
  ['empty', ''],
  ['one word', 'note'],
  ['separators only', ' ,.\n'],
  ['one separator', '-'],
  ['separators around', '  Réunion, budget.  '],
  ['runs of separators', 'a,,  b\r\n\nc'],
  ['repeated words and case', 'Plan plan PLAN plan'],
  ['digits and signs', 'v1.2 3,14 +7 x=2 50% #tag/sous'],
  ['accents', 'Équipe été çà ÇA naïve'],
  ['Unicode punctuation and spaces', 'a\u00a0b\u2003c\u2014d«e»f“g”h…i\u3000j'],
  ['CJK', '日本語の文章、句読点。漢字'],
  ['emoji', 'fin 🎉 fête👍🏽 ok'],
  ['astral punctuation', 'a\u{10100}b\u{1da87}c'],
  ['lone surrogates', 'a\ud800b\udc00 \ud83d'],
  ['Markdown', '# Titre\n\n- [ ] tâche [[Lien]] `code` **gras**'],
  ['final sigma', 'ΟΔΟΣ ΟΔΟΣ'],
];

// Words drawn from a small alphabet of every kind, so that words repeat and surrogates split.
function randomText(seed, length) {
  const alphabet = ['a', 'B', 'é', 'Σ', 'ς', '日', '1', ' ', ',', '.', '\n', '\u00a0', '—', '🎉', '\ud800', '\udc00', '\u{10100}', '-'];
  let state = seed;
  let text = '';
  for (let i = 0; i < length; i += 1) {
    state = (state * 1_103_515_245 + 12_345) % 2_147_483_648;
    text += alphabet[state % alphabet.length];
  }
  return text;
}

describe('wordTokens', () => {
  it.each(CASES)('splits %s as the library does', (_, text) => {
    expect(wordTokens(text)).toEqual(libraryTokens(text));
  });

  it('splits random texts of every kind of character as the library does', () => {
    for (let seed = 1; seed <= 200; seed += 1) {
      const text = randomText(seed, seed * 7);
      expect({ text, tokens: wordTokens(text) }).toEqual({ text, tokens: libraryTokens(text) });
    }
  });

  it('keeps its words apart across texts of many distinct words', () => {
    const text = Array.from({ length: 20_000 }, (_, i) => `w${i}`).join(' ');
    expect(wordTokens(text)).toEqual(libraryTokens(text));
    expect(wordTokens('w1 w2')).toEqual(['w1', 'w2']);
  });

  it('builds the same index as the default tokenizer, and finds the same', () => {
    const { tokenize, ...defaults } = SEARCH_INDEX_OPTIONS;
    expect(tokenize).toBe(wordTokens);
    const documents = [...CASES, ...[1, 2, 3].map((seed) => [`r${seed}`, randomText(seed, 400)])].map(
      ([title, content], i) => ({ id: `n${i}`, title, content, tags: [content.slice(0, 5), 'Équipe/été'] }),
    );
    const built = (options) => {
      const index = new MiniSearch(options);
      index.addAll(documents);
      return index;
    };
    const ours = built(SEARCH_INDEX_OPTIONS);
    const library = built(defaults);
    expect(JSON.stringify(ours)).toBe(JSON.stringify(library));
    for (const text of ['plan', 'ÉQUIPE été', 'ςσ', '🎉', '日本語の文章', 'a,b', '']) expect(ours.search(text)).toEqual(library.search(text));
  });
});
