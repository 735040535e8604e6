import { EditorState } from '@codemirror/state';
import { LanguageDescription, ensureSyntaxTree } from '@codemirror/language';
import { javascript } from '@codemirror/lang-javascript';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { highlightTree } from '@lezer/highlight';
import { describe, expect, it } from 'vitest';
import { editorHighlightStyle } from './editor-highlight-style.js';
import { visibleHighlights } from './viewport-highlighting.js';

const js = LanguageDescription.of({ name: 'JavaScript', alias: ['js'], support: javascript() });

const DOC = [
  '# Titre **gras**',
  '',
  'Un paragraphe avec du **gras**, de l’*italique*, du `code` et [un lien](https://exemple.fr).',
  '',
  '```js',
  'const x = "texte"; // note',
  'function f(a) { return a * 2; }',
  '```',
  '',
  '> Une citation avec ~~barré~~',
  '',
  '| a | b |',
  '|---|---|',
  '| **c** | d |',
  '',
  '- point *un*',
  '  - point imbriqué `x`',
].join('\n');

// What CodeMirror's own highlighter gives: one walk per visible range.
function reference(tree, ranges) {
  const marks = [];
  for (const { from, to } of ranges) highlightTree(tree, editorHighlightStyle, (a, b, style) => marks.push([a, b, style]), from, to);
  return marks;
}

function marksOf(set, length) {
  const marks = [];
  set.between(0, length, (from, to, deco) => {
    marks.push([from, to, deco.spec.class]);
  });
  return marks;
}

describe('visibleHighlights', () => {
  const state = EditorState.create({ doc: DOC, extensions: markdown({ base: markdownLanguage, codeLanguages: [js] }) });
  const tree = ensureSyntaxTree(state, DOC.length, 60_000);
  const at = (text) => DOC.indexOf(text);

  it.each([
    ['the whole note', [{ from: 0, to: DOC.length }]],
    ['ranges cut inside marks, code and the fence', [
      { from: 3, to: at('gras**,') + 2 },
      { from: at('italique'), to: at('const x') + 12 },
      { from: at('return'), to: at('barré') + 2 },
      { from: at('| **c**'), to: DOC.length },
    ]],
    ['ranges around rendered blocks', [
      { from: 0, to: at('```js') },
      { from: at('> Une'), to: at('| a |') },
      { from: at('- point'), to: DOC.length },
    ]],
    ['an empty range among others', [{ from: 0, to: 5 }, { from: 5, to: 5 }, { from: at('[un'), to: at('[un') + 9 }]],
  ])('gives the marks of one walk per range: %s', (_name, ranges) => {
    const found = marksOf(visibleHighlights({ visibleRanges: ranges }, tree, editorHighlightStyle, {}), DOC.length);
    expect(found.length).toBeGreaterThan(0);
    expect(found).toEqual(reference(tree, ranges));
  });

  it('gives the same marks in the middle of a long note, whose blocks sit in a balanced tree', () => {
    const long = Array.from({ length: 60 }, () => DOC).join('\n\n');
    const longState = EditorState.create({ doc: long, extensions: markdown({ base: markdownLanguage, codeLanguages: [js] }) });
    const longTree = ensureSyntaxTree(longState, long.length, 60_000);
    const middle = Math.floor(long.length / 2);
    const ranges = [{ from: middle - 700, to: middle - 100 }, { from: middle, to: middle + 900 }];
    expect(marksOf(visibleHighlights({ visibleRanges: ranges }, longTree, editorHighlightStyle, {}), long.length)).toEqual(reference(longTree, ranges));
  });
});
