import { describe, expect, it } from 'vitest';
import { matchSnippet, plainExcerpt, plainExcerptOfHead } from './excerpt.js';

describe('plainExcerpt', () => {
  it.each([
    ['front matter only gives nothing', '---\ntitle: x\n---\n', ''],
    ['the body after the front matter', '---\ntags: [a]\n---\nCorps du texte', 'Corps du texte'],
    ['headings keep their text', '# Titre\n## Sous-titre\ntexte', 'Titre Sous-titre texte'],
    ['wikilinks become their target', 'voir [[Projet|le projet]] et [[Plan]]', 'voir Projet et Plan'],
    ['emphasis, quotes, strike and code marks go', '> **gras** _it_ ~~barré~~', 'gras it barré'],
    ['code is blanked', 'a `code` b\n```\nbloc\n```\nc', 'a b c'],
    ['an image goes whole, a link keeps its text', '![logo](a.png) [site **web**](https://x.fr) fin', 'site web fin'],
    ['whitespace runs fold into one blank', '  un\n\n\tdeux   trois  ', 'un deux trois'],
    ['CRLF text', '# Titre\r\nligne un\r\n\r\nligne deux\r\n', 'Titre ligne un ligne deux'],
  ])('%s', (_, text, expected) => {
    expect(plainExcerpt(text)).toBe(expected);
  });

  it.each([
    ['plain lines', (n) => 'Une ligne de texte, **gras** et [[lien]].\n'.repeat(n)],
    ['a code block running past the first head', (n) => `début\n\`\`\`\n${'code\n'.repeat(n)}\`\`\`\n${'suite du texte '.repeat(40)}`],
    ['an unclosed code block', (n) => `début\n\`\`\`\n${'code\n'.repeat(n)}`],
    ['front matter running past the first head', (n) => `---\n${'clé: valeur\n'.repeat(n)}---\n${'corps '.repeat(60)}`],
    ['blanks only after a short start', (n) => `court${' \n'.repeat(n * 10)}fin`],
  ])('of a long text (%s) is that of the same text made short', (_, make) => {
    const long = make(40_000);
    expect(long.length).toBeGreaterThan(1 << 17);
    for (const max of [160, 10]) expect(plainExcerpt(long, max)).toBe(plainExcerpt(make(10), max));
  });

  it('cuts a long text to 160 units and an ellipsis', () => {
    const out = plainExcerpt('a'.repeat(300));
    expect(out).toBe(`${'a'.repeat(160)}…`);
    expect(plainExcerpt('a'.repeat(160))).toBe('a'.repeat(160));
    expect(plainExcerpt('abcdef', 3)).toBe('abc…');
  });

  it.each([
    ['a surrogate pair', `${'a'.repeat(159)}😀fin`, `${'a'.repeat(159)}…`],
    ['an emoji sequence joined by ZWJ', `${'a'.repeat(155)}👨‍👩‍👧 fin`, `${'a'.repeat(155)}…`],
    ['a flag', `${'a'.repeat(159)}🇫🇷 fin`, `${'a'.repeat(159)}…`],
    ['an emoji that ends exactly at the cut stays', `${'a'.repeat(158)}😀 fin`, `${'a'.repeat(158)}😀…`],
  ])('never cuts %s in two', (_, text, expected) => {
    expect(plainExcerpt(text)).toBe(expected);
  });
});

describe('matchSnippet', () => {
  const long = `${'x '.repeat(60)}voir [[Plan]] ici ${'y '.repeat(60)}`;

  it('keeps the radius around the first occurrence, case-blind, with ellipses where cut', () => {
    const out = matchSnippet(long, '[[plan', 10);
    expect(out).toBe('…x x voir [[Plan]] ici y y…');
  });

  it('shows the whole text without ellipses when nothing is cut', () => {
    expect(matchSnippet('voir  [[Plan]]\nfin', '[[Plan')).toBe('voir [[Plan]] fin');
  });

  it('falls back to the plain excerpt when the needle is missing', () => {
    expect(matchSnippet('# Titre\nvoir [[ Plan ]]', '[[Plan')).toBe('Titre voir Plan');
  });

  it('takes the needle literally', () => {
    expect(matchSnippet('a.b (c) [x]', '(c)')).toBe('a.b (c) [x]');
    expect(matchSnippet('abc', '.*')).toBe('abc');
  });

  it('finds the needle when lower-casing would change the text length', () => {
    expect(matchSnippet(`İİİ ${'z'.repeat(20)} [[Plan]] fin`, '[[plan', 4)).toBe('…zzz [[Plan]] f…');
  });

  it.each([
    ['at the start', `😀${'a'.repeat(10)}[[P]]`, 11, `…${'a'.repeat(10)}[[P]]`],
    ['at the end', `[[P]]${'a'.repeat(9)}😀b`, 12, `[[P]]${'a'.repeat(9)}…`],
    ['a ZWJ sequence at the start', `👨‍👩‍👧${'a'.repeat(3)}[[P]]`, 5, `…aaa[[P]]`],
  ])('never cuts an emoji in two %s', (_, text, radius, expected) => {
    expect(matchSnippet(text, '[[P', radius)).toBe(expected);
  });
});

describe('plainExcerptOfHead', () => {
  const body = 'Un **texte** ordinaire, [un lien](x) et [[Note]] ; '.repeat(10_000);
  it.each([
    ['plain text', body],
    ['front matter', `---\ntitre: x\n---\n${body}`],
    ['code first', `\`\`\`\n${'code '.repeat(20_000)}\n\`\`\`\n${body}`],
    ['front matter cut by the head', `---\ntitre: x\n${'y: z\n'.repeat(20_000)}---\n${body}`],
    ['markup only', `${'*'.repeat(100_000)}${body}`],
  ])('gives what plainExcerpt gives of the whole text, or nothing, with %s', (_case, text) => {
    const whole = plainExcerpt(text);
    let told = 0;
    for (const units of [3, 1000, 70_000, 300_000]) {
      const excerpt = plainExcerptOfHead(text.slice(0, units));
      if (excerpt !== null) {
        told += 1;
        expect({ units, excerpt }).toEqual({ units, excerpt: whole });
      }
    }
    expect(told).toBeGreaterThan(0);
  });
});
