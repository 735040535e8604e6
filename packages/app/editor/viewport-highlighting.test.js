import { EditorState, RangeSet, Text } from '@codemirror/state';
import { Decoration } from '@codemirror/view';
import { LanguageDescription, ensureSyntaxTree } from '@codemirror/language';
import { javascript } from '@codemirror/lang-javascript';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { highlightTree } from '@lezer/highlight';
import { describe, expect, it } from 'vitest';
import { editorHighlightStyle } from './editor-highlight-style.js';
import { HIGHLIGHT_NOTE } from './highlight.fixture.js';
import { LONG_LINE, highlightedRanges, marksAround, marksNearScreen, visibleHighlights } from './viewport-highlighting.js';

const js = LanguageDescription.of({ name: 'JavaScript', alias: ['js'], support: javascript() });

const DOC = HIGHLIGHT_NOTE;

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

describe('visibleHighlights with the spans of earlier trees kept', () => {
  const long = Array.from({ length: 12 }, (_, i) => DOC.replace('Titre', `Titre ${i}`)).join('\n\n');
  const at = (text, from = long.length >> 1) => long.indexOf(text, from);
  // Each edit, typed one piece at a time after the previous ones, must leave the marks of a fresh walk.
  it.each([
    ['letters typed in a paragraph', [{ from: at('paragraphe'), insert: 'a' }, { from: at('paragraphe') + 1, insert: 'b' }]],
    ['a star that opens emphasis over the next words', [{ from: at('avec du'), insert: '*' }]],
    ['code typed inside a fence', [{ from: at('return a'), insert: ' 1 +' }]],
    ['a fence opened that swallows the blocks after it', [{ from: at('> Une'), insert: '```\n' }]],
    ['the blank line between two blocks removed', [{ from: at('\n\n> Une'), to: at('\n\n> Une') + 1 }]],
    ['a heading split by a line break', [{ from: at('Titre') + 2, insert: '\n' }]],
    ['a whole block deleted', [{ from: at('| a |'), to: at('- point') }]],
  ])('%s', async (_name, edits) => {
    await js.load();
    let state = EditorState.create({ doc: long, extensions: markdown({ base: markdownLanguage, codeLanguages: [js] }) });
    const kept = new WeakMap();
    // A third of the note, and ranges that start and end inside marks of the blocks around the edits.
    const windows = (doc) => {
      const text = doc.toString();
      const before = text.lastIndexOf('**gras**', edits[0].from) + 3;
      const after = text.indexOf('return a', edits[0].from) + 3;
      const inside = [{ from: before, to: before + 40 }, { from: before + 60, to: after }];
      return [inside, [{ from: Math.floor(doc.length / 3), to: Math.floor((2 * doc.length) / 3) }], inside];
    };
    let tree = ensureSyntaxTree(state, state.doc.length, 60_000);
    for (const ranges of windows(state.doc)) visibleHighlights({ visibleRanges: ranges }, tree, editorHighlightStyle, {}, kept);
    for (const edit of edits) {
      state = state.update({ changes: edit }).state;
      tree = ensureSyntaxTree(state, state.doc.length, 60_000);
      for (const ranges of windows(state.doc)) {
        const found = marksOf(visibleHighlights({ visibleRanges: ranges }, tree, editorHighlightStyle, {}, kept), state.doc.length);
        expect(found).toEqual(reference(tree, ranges));
      }
    }
  });
});

describe('highlightedRanges', () => {
  const short = 'Une ligne courte avec du **gras**.';
  const long = 'mot **gras** '.repeat(Math.ceil((LONG_LINE + 5000) / 13));
  const doc = Text.of([short, long, short]);
  const longFrom = doc.line(2).from;
  const longTo = doc.line(2).to;
  const around = { from: longFrom + 4000, to: longFrom + 9000 };

  it.each([
    ['no window: the ranges as they are', [{ from: 0, to: doc.length }], null, [{ from: 0, to: doc.length }]],
    ['short lines are never cut', [{ from: 0, to: short.length }], { from: 5, to: 6 }, [{ from: 0, to: short.length }]],
    [
      'the long line is cut to the window, the short lines around it kept',
      [{ from: 0, to: doc.length }],
      around,
      [{ from: 0, to: longFrom }, { from: around.from, to: around.to }, { from: longTo, to: doc.length }],
    ],
    ['a range of the long line outside the window is dropped', [{ from: longFrom, to: longFrom + 1000 }], around, []],
    ['a range inside the window is kept', [{ from: around.from + 10, to: around.from + 20 }], around, [{ from: around.from + 10, to: around.from + 20 }]],
  ])('%s', (_name, ranges, window, expected) => {
    expect(highlightedRanges(doc, ranges, window)).toEqual(expected);
  });

  it('gives the same marks inside the window as the whole range does', () => {
    const state = EditorState.create({ doc: doc.toString(), extensions: markdown({ base: markdownLanguage }) });
    const tree = ensureSyntaxTree(state, state.doc.length, 60_000);
    const all = marksOf(visibleHighlights({ visibleRanges: [{ from: 0, to: doc.length }] }, tree, editorHighlightStyle, {}), doc.length);
    const cut = highlightedRanges(doc, [{ from: 0, to: doc.length }], around);
    const found = marksOf(visibleHighlights({ visibleRanges: cut }, tree, editorHighlightStyle, {}), doc.length);
    const inside = ([from, to]) => to <= longFrom || from >= longTo || (from >= around.from && to <= around.to);
    expect(found.filter(inside)).toEqual(found);
    expect(found.filter(([from, to]) => from >= around.from + 20 && to <= around.to - 20)).toEqual(
      all.filter(([from, to]) => from >= around.from + 20 && to <= around.to - 20),
    );
    expect(found.length).toBeLessThan(all.length / 2);
  });
});

describe('marksAround', () => {
  const short = 'Un [[lien]] et #tag courts.';
  const long = 'un [[lien]] et #tag dans du **gras** '.repeat(Math.ceil((LONG_LINE + 5000) / 37));
  const doc = Text.of([short, long, short]);
  const longFrom = doc.line(2).from;
  const longTo = doc.line(2).to;
  const lastFrom = doc.line(3).from;
  const around = { from: longFrom + 4000, to: longFrom + 9000 };
  const colour = new Set(['cm-lp-wikilink', 'cm-lp-tag']);
  // A wikilink, a tag and a code mark in every sentence of the three lines.
  const marks = [];
  for (const line of [1, 2, 3]) {
    const { from, text } = doc.line(line);
    for (const match of text.matchAll(/\[\[lien\]\]|#tag|\*\*gras\*\*/g)) {
      const cls = match[0].startsWith('[') ? 'cm-lp-wikilink' : match[0].startsWith('#') ? 'cm-lp-tag' : 'cm-lp-code';
      marks.push(Decoration.mark({ class: cls }).range(from + match.index, from + match.index + match[0].length));
    }
  }
  const set = RangeSet.of(marks, true);
  const all = marksOf(set, doc.length);
  const colourOf = ([, , cls]) => colour.has(cls);
  const near = ([from, to]) => to > around.from && from < around.to;
  const inLong = ([from]) => from >= longFrom && from <= longTo;

  it('keeps the set as it is while the window is unmeasured', () => {
    expect(marksAround(doc, [{ from: 0, to: doc.length }], set, colour, null)).toBe(set);
  });

  it.each([
    ['the whole text drawn', [{ from: 0, to: doc.length }]],
    ['the long line drawn around the window, with gaps', [{ from: 0, to: longFrom + 1000 }, { from: longFrom + 3000, to: longFrom + 12_000 }, { from: lastFrom - 500, to: doc.length }]],
    ['only the window drawn', [{ from: around.from, to: around.to }]],
  ])('drops the colour marks of the long line outside the window and nothing else: %s', (_name, ranges) => {
    const found = marksOf(marksAround(doc, ranges, set, colour, around), doc.length);
    const drawn = ([from, to]) => ranges.some((r) => to >= r.from && from <= r.to);
    expect(found).toEqual(all.filter((mark) => !(colourOf(mark) && inLong(mark) && !near(mark) && drawn(mark))));
    // Every mark that crosses the window is there, and the short lines keep all of theirs.
    expect(found.filter(near)).toEqual(all.filter(near));
    expect(found.filter((mark) => !inLong(mark))).toEqual(all.filter((mark) => !inLong(mark)));
    expect(found.filter((mark) => !colourOf(mark))).toEqual(all.filter((mark) => !colourOf(mark)));
  });
});

describe('marksNearScreen', () => {
  const doc = Text.of(['Un [[lien]] et #tag.', 'Une autre ligne.']);
  const colour = new Set(['cm-lp-wikilink']);
  const setOf = (from, to) => RangeSet.of([Decoration.mark({ class: 'cm-lp-wikilink' }).range(from, to)]);
  const first = setOf(3, 11);
  const second = setOf(4, 11);

  it('answers the marks of each call, and the very same set when asked again with the same ones', () => {
    const view = { state: { doc }, visibleRanges: [{ from: 0, to: doc.length }] };
    const again = { ...view, visibleRanges: [{ from: 0, to: doc.length }] };
    const cases = [
      [view, first, first],
      [again, first, first],
      [view, second, second],
      [{ ...view, state: { doc: Text.of(['Un [[lien]] et #tag !', 'Une autre ligne.']) } }, second, second],
      [{ ...view, visibleRanges: [{ from: 0, to: 12 }] }, first, first],
    ];
    for (const [asked, set, expected] of cases) expect(marksNearScreen(asked, set, colour)).toBe(expected);
  });
});
