import { EditorState } from '@codemirror/state';
import { LanguageDescription, ensureSyntaxTree } from '@codemirror/language';
import { css } from '@codemirror/lang-css';
import { html } from '@codemirror/lang-html';
import { javascript } from '@codemirror/lang-javascript';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { NodeProp } from '@lezer/common';
import { classHighlighter, highlightTree } from '@lezer/highlight';
import { describe, expect, it } from 'vitest';
import { editorHighlightStyle } from './editor-highlight-style.js';
import { HIGHLIGHT_NOTE } from './highlight.fixture.js';
import { highlightSpans } from './highlight-spans.js';

const CODE_LANGUAGES = [
  LanguageDescription.of({ name: 'JavaScript', alias: ['js'], support: javascript() }),
  LanguageDescription.of({ name: 'CSS', support: css() }),
  LanguageDescription.of({ name: 'HTML', support: html() }),
];

const DOC = [
  HIGHLIGHT_NOTE,
  '    1. numéro',
  '',
  'Du ~~barré~~, un [lien](https://exemple.fr "titre") et <span class="x">html</span>.',
  '',
  '```html',
  '<style>p { color: red; }</style><script>let y = `a ${1 + 2} b`;</script><p title="t">x</p>',
  '```',
  '',
  '> > citation imbriquée avec **gras**',
  '',
  '<div>',
  'bloc *html*',
  '</div>',
  '',
  '    code indenté',
  '',
  'Titre souligné',
  '===',
].join('\n');

async function treeOf(doc) {
  await Promise.all(CODE_LANGUAGES.map((language) => language.load()));
  const state = EditorState.create({ doc, extensions: markdown({ base: markdownLanguage, codeLanguages: CODE_LANGUAGES }) });
  return ensureSyntaxTree(state, doc.length, 60_000);
}

function spans(walk, tree, highlighter, from, to) {
  const out = [];
  walk(tree, highlighter, (a, b, style) => out.push([a, b, style]), from, to);
  return out;
}

// A small seeded generator, so that a failing range can be replayed.
function randomRanges(length, count, seed = 7) {
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  return Array.from({ length: count }, () => {
    const a = Math.floor(next() * (length + 1));
    const b = Math.floor(next() * (length + 1));
    return [Math.min(a, b), Math.max(a, b)];
  });
}

describe('highlightSpans', () => {
  it.each([
    ['the editor style', editorHighlightStyle],
    ['the class highlighter', classHighlighter],
    ['two highlighters at once', [editorHighlightStyle, classHighlighter]],
  ])('gives the spans of highlightTree over nested languages, for the whole note and for cut ranges: %s', async (_, highlighter) => {
    const tree = await treeOf(DOC);
    // The fixture holds languages mounted over parts of a node, the walk's other path.
    const overlays = [];
    tree.iterate({ enter: (node) => void (node.tree?.prop(NodeProp.mounted)?.overlay && overlays.push(node.name)) });
    expect(overlays).toEqual(expect.arrayContaining(['FencedCode', 'HTMLBlock', 'HTMLTag']));
    const whole = spans(highlightSpans, tree, highlighter, 0, DOC.length);
    expect(whole.length).toBeGreaterThan(40);
    expect(whole).toEqual(spans(highlightTree, tree, highlighter, 0, DOC.length));
    for (const [from, to] of randomRanges(DOC.length, 300)) {
      expect(spans(highlightSpans, tree, highlighter, from, to)).toEqual(spans(highlightTree, tree, highlighter, from, to));
    }
  });

  it.each([
    ['5,000 nested quotes', `${'>'.repeat(5000)} *x*`, 'x'],
    ['3,000 nested list markers', `${'- '.repeat(3000)}*item*`, 'item'],
  ])('walks %s, where the library overflows its call stack', async (_, doc, word) => {
    const tree = await treeOf(doc);
    expect(() => spans(highlightTree, tree, classHighlighter, 0, doc.length)).toThrow(RangeError);
    const found = spans(highlightSpans, tree, classHighlighter, 0, doc.length);
    expect(found[0]).toEqual([0, 1, expect.stringContaining('tok-')]);
    const at = doc.lastIndexOf(word);
    expect(found).toContainEqual([at, at + word.length, 'tok-emphasis']);
  });
});
