import { describe, expect, it } from 'vitest';
import { TreeFragment } from '@lezer/common';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';
import { noteMarkdown, noteSyntaxParser } from '../markdown-language.js';
import { longParagraphs } from './index.js';
import { syntaxNodes as nodes } from '../syntax-nodes.fixture.js';

// Pieces of inline Markdown, among them every construct that reaches past a space or a line
// break: emphasis runs, link and image brackets, code spans, HTML, link titles and labels.
const INLINE = [
  'des mots simples',
  '**gras**',
  '*italique*',
  '_souligné_',
  '__fort__',
  '***les deux***',
  '*a **b* c**',
  '**a *b** c*',
  'snake_case_mot',
  'a * b',
  '2*3*4',
  '*ouvert seul',
  'fermé* seul',
  '_début',
  'fin_',
  '~~barré~~',
  '~~ouvert',
  'H~2~O',
  'x^2^',
  '~seul',
  '`code`',
  '`` a ` b ``',
  '` non fermé',
  '`sur\ndeux lignes`',
  '```trois```',
  '[texte](https://exemple.fr)',
  '[texte](<adresse avec espaces>)',
  '[texte](u "titre")',
  "[texte](u 'titre\nsur deux lignes')",
  '[texte](u (titre))',
  '[texte][ref]',
  '[texte][]',
  '[texte]',
  '[]',
  '[ ]',
  '[](vide)',
  '[a [b](c) d]',
  '[[Note]]',
  '[[Note|un alias]]',
  '[a](b c)',
  '[a](',
  '[a](b "non fermé',
  '[a](<non fermé',
  '[a][non fermé',
  '![image](src.png)',
  '![a [b](c)](d)',
  '[![i](s)](l)',
  '[a *b](c)* d',
  '[x',
  'x]',
  '![x',
  '\\[échappé\\]',
  '[a\nb](c)',
  '<https://exemple.fr>',
  '<a@b.fr>',
  'https://exemple.fr/a_(b)',
  'www.exemple.fr.',
  'a@b.fr',
  'mailto:a@b.fr',
  '[voir https://x.fr/[a]]',
  'https://x.fr/[a]',
  '<b>x</b>',
  '<a href="x">',
  '<a title="y\nz">',
  '<!-- commentaire -->',
  '<!-- non fermé',
  '<?pi?>',
  '<![CDATA[x]]>',
  '</x\n>',
  'a < b',
  '<3',
  '&amp; &#123; &#x1F600; &nope',
  '\\* \\_ \\`',
  ':smile: :pas fini',
  'a  \nb',
  'a\\\nb',
  '#tag #2024',
  '(parenthèses) "guillemets" \'apostrophes\'',
];

const SEPARATORS = [' ', ' ', ' ', '\n', '  ', ' \n', ''];

// A fixed pseudo-random sequence, so that a failure repeats.
function random(seed) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s / 2147483648;
  };
}

function paragraph(next, length) {
  let text = INLINE[Math.floor(next() * INLINE.length)];
  while (text.length < length) {
    text += SEPARATORS[Math.floor(next() * SEPARATORS.length)] + INLINE[Math.floor(next() * INLINE.length)];
  }
  // A blank line would end the paragraph, a line of its own might start another block.
  return text.replace(/\n\s*\n/g, '\n').replace(/\n(?=[#>\-+*=|`~<\d])/g, '\nx');
}

const SHORTEST = [4, 16, 64];
const piecewise = SHORTEST.map((shortest) => noteSyntaxParser.configure(longParagraphs(noteSyntaxParser, { minLength: 32, shortest })));

describe('long paragraphs parsed in pieces', () => {
  it.each(INLINE.map((text, i) => [i, text]))('give the same tree as one parse for piece %i repeated', (_, text) => {
    for (const separator of [' ', '\n']) {
      const doc = Array.from({ length: 12 }, () => text).join(separator);
      for (const parser of piecewise) expect(nodes(parser.parse(doc))).toEqual(nodes(noteSyntaxParser.parse(doc)));
    }
  });

  it.each(Array.from({ length: 40 }, (_, i) => i + 1))('give the same tree as one parse for mixed text (seed %i)', (seed) => {
    const next = random(seed);
    const doc = ['# Titre', '', paragraph(next, 3000), '', '- ' + paragraph(next, 800), '', '> ' + paragraph(next, 300), '', paragraph(next, 2000)].join('\n');
    const expected = nodes(noteSyntaxParser.parse(doc));
    for (const parser of piecewise) expect(nodes(parser.parse(doc))).toEqual(expected);
  });

  it.each(Array.from({ length: 20 }, (_, i) => i + 1))('give the same tree as one parse for a soup of syntax characters (seed %i)', (seed) => {
    const next = random(seed);
    const SOUP = 'ab c d[]()*_~`<>!\\&:^"\' \n#/.@wh';
    let doc = 'x';
    while (doc.length < 3000) doc += SOUP[Math.floor(next() * SOUP.length)];
    doc = doc.replace(/\n\s*\n/g, '\n').replace(/\n(?=[#>\-+*=|`~<\d\s])/g, '\nx');
    const expected = nodes(noteSyntaxParser.parse(doc));
    for (const parser of piecewise) expect(nodes(parser.parse(doc))).toEqual(expected);
  });

  it.each([1, 2, 3, 4, 5, 6, 7, 8])('keep giving the same tree as one parse while the text is edited (seed %i)', (seed) => {
    const next = random(seed);
    const parser = piecewise[Math.floor(next() * piecewise.length)];
    let doc = `${paragraph(next, 4000)}\n\nsuite\n\n${paragraph(next, 1000)}`;
    let tree = parser.parse(doc);
    let fragments = TreeFragment.addTree(tree);
    for (let step = 0; step < 60; step += 1) {
      const from = Math.floor(next() * doc.length);
      const to = Math.min(doc.length, from + (next() < 0.5 ? 0 : Math.floor(next() * 40)));
      const insert = next() < 0.3 ? '' : INLINE[Math.floor(next() * INLINE.length)];
      doc = doc.slice(0, from) + insert + doc.slice(to);
      fragments = TreeFragment.applyChanges(fragments, [{ fromA: from, toA: to, fromB: from, toB: from + insert.length }]);
      tree = parser.parse(doc, fragments);
      fragments = TreeFragment.addTree(tree, fragments);
      expect(nodes(tree), `step ${step}`).toEqual(nodes(noteSyntaxParser.parse(doc)));
    }
  });

  it('leave task items, tables and link definitions to their own parsers', () => {
    const doc = [
      `- [ ] ${'tâche **longue** '.repeat(20)}`,
      '',
      `| a | b |\n|---|---|\n| ${'cellule '.repeat(20)} | x |`,
      '',
      `[ref]: https://exemple.fr "titre"\n${'suite [ref] *du* texte '.repeat(20)}`,
      '',
      `[seule]: https://exemple.fr\n[autre]: /b\n${'et [seule] '.repeat(30)}`,
    ].join('\n');
    for (const parser of piecewise) expect(nodes(parser.parse(doc))).toEqual(nodes(noteSyntaxParser.parse(doc)));
  });

  it("give the editor's language the tree of CodeMirror's own Markdown language, HTML and fenced code included", () => {
    const stock = markdown({ base: markdownLanguage, extensions: [Subscript, Superscript, Emoji] }).language.parser;
    const next = random(99);
    const doc = [paragraph(next, 40000), '', '```js', 'let a = 1;', '```', '', paragraph(next, 20000)].join('\n');
    expect(nodes(noteMarkdown.language.parser.parse(doc))).toEqual(nodes(stock.parse(doc)));
  });
});
