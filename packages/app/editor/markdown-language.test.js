import { describe, expect, it } from 'vitest';
import { TreeFragment } from '@lezer/common';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { EditorState } from '@codemirror/state';
import { foldNodeProp } from '@codemirror/language';
import { languages } from '@codemirror/language-data';
import { Emoji, Subscript, Superscript } from '@lezer/markdown';
import { noteMarkdown, noteSyntaxParser } from './markdown-language.js';
import { syntaxNodes as nodes } from './syntax-nodes.fixture.js';

// Typing in a long note must parse again only the blocks around the change, as CodeMirror's own
// Markdown language does: each parser below counts the blocks it starts to read.
function counting(parser) {
  const counted = { blocks: 0 };
  counted.parser = parser.configure({
    parseBlock: [
      {
        name: 'CountedBlock',
        before: 'IndentedCode',
        parse() {
          counted.blocks += 1;
          return false;
        },
      },
    ],
  });
  return counted;
}

const stockParser = markdown({ base: markdownLanguage, codeLanguages: languages, extensions: [Subscript, Superscript, Emoji] }).language.parser;

function section(s) {
  return [
    `## Section ${s} : **suivi**`,
    '',
    `Un paragraphe avec du **gras**, de l'*italique*, du \`code\`, [[Note ${s}]], #projet/${s % 7} et [un site](https://exemple.fr/${s}).`,
    '',
    `- premier point ${s}`,
    `  - point imbriqué`,
    `- [ ] tâche ${s}`,
    '',
    '| Colonne | Valeur |',
    '|---|---:|',
    `| a${s} | ${s * 3} |`,
    '',
    '```js',
    `const x = ${s};`,
    '```',
    '',
    `> Citation ${s} avec un ~~mot barré~~`,
    '',
  ].join('\n');
}

const note = (sections) => Array.from({ length: sections }, (_, s) => section(s)).join('\n');
const longParagraph = Array.from({ length: 400 }, (_, i) => `phrase ${i} avec **gras** et [lien](https://x.fr/${i})`).join(' ');
const half = note(140);
const DOCUMENTS = [
  ['a note of 5,000 lines', note(280)],
  ['a note with a paragraph of 20,000 characters in its middle', `${half}\n${longParagraph}\n\n${half}`],
  ['a note ending in an open code fence', `${note(280)}\n\`\`\`js\nlet y = 1;`],
];

const EDITS = [
  ['a letter typed at the end', (doc) => ({ from: doc.length, to: doc.length, insert: 'x' })],
  ['a letter typed in the middle', (doc) => ({ from: doc.indexOf('\n', doc.length >> 1), to: doc.indexOf('\n', doc.length >> 1), insert: 'x' })],
  ['a letter typed at the start', () => ({ from: 0, to: 0, insert: 'x' })],
  ['a line joined in the middle', (doc) => ({ from: doc.indexOf('\n', doc.length >> 1), to: doc.indexOf('\n', doc.length >> 1) + 1, insert: '' })],
  ['a bracket typed in a paragraph, the long one where there is one', (doc) => {
    const long = doc.indexOf('phrase 200 ');
    const at = long >= 0 ? long : doc.indexOf('Un paragraphe', doc.length >> 1);
    return { from: at, to: at, insert: '[' };
  }],
];

/** The tree after `edit` parsed with the fragments of the tree before, and the blocks read for it. */
function reparse(counted, doc, edit) {
  const before = counted.parser.parse(doc);
  const after = doc.slice(0, edit.from) + edit.insert + doc.slice(edit.to);
  const fragments = TreeFragment.applyChanges(TreeFragment.addTree(before), [
    { fromA: edit.from, toA: edit.to, fromB: edit.from, toB: edit.from + edit.insert.length },
  ]);
  counted.blocks = 0;
  const tree = counted.parser.parse(after, fragments);
  return { after, tree, blocks: counted.blocks };
}

describe("the notes' Markdown parsed again after an edit", () => {
  const ours = counting(noteMarkdown.language.parser);
  const stock = counting(stockParser);

  describe.each(DOCUMENTS)('in %s', (_, doc) => {
    it.each(EDITS)('reads only the blocks around %s, as the stock language does, into the tree of a full parse', (_, edit) => {
      const change = edit(doc);
      const mine = reparse(ours, doc, change);
      const theirs = reparse(stock, doc, change);
      expect(mine.blocks).toBeLessThanOrEqual(Math.max(theirs.blocks, 1) + 2);
      expect(mine.blocks).toBeLessThan(60);
      expect(nodes(mine.tree)).toEqual(nodes(noteMarkdown.language.parser.parse(mine.after)));
      expect(nodes(mine.tree)).toEqual(nodes(theirs.tree));
    });
  });
});

// Texts where a line of a paragraph may start a table, or only looks as if it might.
const TABLE_TEXTS = [
  ['a table after a paragraph line', 'texte\n| a | b |\n|---|---|\n| 1 | 2 |'],
  ['a table without its outer pipes', 'texte\na | b\n--|--\n1 | 2'],
  ['an indented table line', 'texte\n   | a | b |\n   |---|---|'],
  ['a pipe without a delimiter line', 'texte\na | b\nsuite'],
  ['a delimiter line of another width', 'texte\n| a | b |\n|---|'],
  ['an escaped pipe', 'texte\na \\| b\n--|--'],
  ['a pipe only escaped', 'texte\n\\|\n-|-'],
  ['a pipe in a code span', 'texte\n`a | b`\n---|---'],
  ['a table in a quote', '> texte\n> | a | b |\n> |---|---|'],
  ['a table in a list item', '- texte\n  | a | b |\n  |---|---|\n  | 1 | 2 |'],
  ['a table that starts the text', '| a | b |\n|---|---|\ntexte | suite'],
];

describe("the notes' Markdown parser", () => {
  const ours = noteMarkdown.language.parser;
  it.each(TABLE_TEXTS)('gives the stock language\'s tree for %s', (_, text) => {
    for (const doc of [text, `${text}\n\nfin`, `début\n\n${text}`]) {
      expect(nodes(ours.parse(doc))).toEqual(nodes(stockParser.parse(doc)));
      expect(nodes(noteSyntaxParser.parse(doc))).toEqual(nodes(markdownLanguage.parser.parse(doc)));
    }
  });

  it('folds a table as the stock language does', () => {
    const doc = 'texte\n\n| a | b |\n|---|---|\n| 1 | 2 |';
    const state = EditorState.create({ doc });
    const fold = (parser) => {
      const table = parser.parse(doc).topNode.getChild('Table');
      return table.type.prop(foldNodeProp)(table, state);
    };
    expect(fold(ours)).toEqual({ from: 16, to: doc.length });
    expect(fold(ours)).toEqual(fold(stockParser));
  });
});
