// @vitest-environment jsdom
import { EditorState } from '@codemirror/state';
import { ensureSyntaxTree } from '@codemirror/language';
import { EditorView } from '@codemirror/view';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { afterEach, describe, expect, it } from 'vitest';
import { buildCodeBlockDecorations, codeBlockDecorations } from './code-block-decorations.js';
import { CodeLanguagePicker } from './code-language-picker.js';

// The state and visible ranges are all the builder reads of a view.
function decorationsOf(doc) {
  const created = EditorState.create({ doc, extensions: markdown({ base: markdownLanguage }) });
  ensureSyntaxTree(created, created.doc.length, 60_000);
  // The state's own tree is the parse's progress as of its last transaction.
  const state = created.update({}).state;
  const lines = {};
  const pickers = [];
  buildCodeBlockDecorations({ state, visibleRanges: [{ from: 0, to: doc.length }] }).between(0, doc.length, (from, _to, deco) => {
    if (deco.spec.widget) pickers.push({ at: from, word: deco.spec.widget.word, from: deco.spec.widget.from, to: deco.spec.widget.to });
    else lines[state.doc.lineAt(from).number] = deco.spec.class;
  });
  return { lines, pickers };
}

describe('buildCodeBlockDecorations', () => {
  it('marks the first, middle and last lines of a fence and puts a picker on its word', () => {
    const doc = 'avant\n```python\nx = 1\ny = 2\n```\naprès';
    expect(decorationsOf(doc)).toEqual({
      lines: { 2: 'cm-codeblock cm-codeblock-first', 3: 'cm-codeblock', 4: 'cm-codeblock', 5: 'cm-codeblock cm-codeblock-last' },
      pickers: [{ at: 6, word: 'python', from: 9, to: 15 }],
    });
  });

  it.each([
    ['a fence without word: the range is the line end', '~~~~\ncode\n~~~~', { word: '', from: 4, to: 4 }],
    ['an indented fence', '  ```js\n  x\n  ```', { word: 'js', from: 5, to: 7 }],
    ['a word followed by more info', '```ts {1}\nx\n```', { word: 'ts', from: 3, to: 5 }],
  ])('reads the word of %s', (_, doc, picker) => {
    expect(decorationsOf(doc).pickers).toEqual([{ at: 0, ...picker }]);
  });

  it('gives an unclosed fence running to the end of the note its lines up to the last one', () => {
    expect(decorationsOf('```\nun\ndeux').lines).toEqual({
      1: 'cm-codeblock cm-codeblock-first',
      2: 'cm-codeblock',
      3: 'cm-codeblock cm-codeblock-last',
    });
  });
});

// What an editor draws of its decorations: each line's class and each picker's word, by position.
function drawn(set, doc) {
  const out = [];
  set.between(0, doc.length, (from, _to, deco) => {
    out.push([from, deco.spec.widget ? `picker ${deco.spec.widget.word}` : deco.spec.class]);
  });
  return out;
}

describe('the code-block decorations of an editor being typed in', () => {
  let view;
  afterEach(() => view?.destroy());

  const DOC = ['avant', '```js', 'x', '```', '', '- point', '  ```py', '  y', '  ```', '', 'milieu', '~~~', 'z', '~~~', 'fin'].join('\n');
  const at = (text) => DOC.indexOf(text);

  it.each([
    ['typing above the fences', () => ({ from: 0, insert: 'abc' })],
    ['typing at the end of the line before a fence', (doc) => ({ from: doc.indexOf('\n```js'), insert: ' suite' })],
    ['typing inside a fence', (doc) => ({ from: doc.indexOf('x'), insert: 'yz' })],
    ['a new line inside a fence', (doc) => ({ from: doc.indexOf('x'), insert: '\n' })],
    ['typing before an opening fence', (doc) => ({ from: doc.indexOf('```js'), insert: 'a' })],
    ['typing after a closing fence', (doc) => ({ from: doc.indexOf('~~~\nfin') + 3, insert: 'b' })],
    ['the list item above an indented fence losing its marker', (doc) => ({ from: doc.indexOf('- point'), to: doc.indexOf('- point') + 2 })],
    ['a new fence opened between two others', (doc) => ({ from: doc.indexOf('milieu'), insert: '```\n' })],
    ['a closing fence removed', (doc) => ({ from: doc.lastIndexOf('~~~'), to: doc.lastIndexOf('~~~') + 3 })],
    ['typing in the text after the fences', (doc) => ({ from: doc.length, insert: ' et plus' })],
  ])('draws after %s what a fresh build gives', (_, edit) => {
    view = new EditorView({
      state: EditorState.create({ doc: DOC, extensions: [markdown({ base: markdownLanguage }), codeBlockDecorations] }),
      parent: document.body,
    });
    view.dispatch({ changes: edit(view.state.doc.toString()) });
    expect(drawn(view.plugin(codeBlockDecorations).decorations, view.state.doc)).toEqual(drawn(buildCodeBlockDecorations(view), view.state.doc));
  });

  it('keeps drawing the fences while text is typed above them one key at a time', () => {
    view = new EditorView({
      state: EditorState.create({ doc: DOC, extensions: [markdown({ base: markdownLanguage }), codeBlockDecorations] }),
      parent: document.body,
    });
    const before = drawn(view.plugin(codeBlockDecorations).decorations, view.state.doc);
    [...'un mot'].forEach((ch, i) => view.dispatch({ changes: { from: at('\n```js') + i, insert: ch } }));
    const shifted = before.map(([pos, what]) => [pos + 'un mot'.length, what]);
    expect(drawn(view.plugin(codeBlockDecorations).decorations, view.state.doc)).toEqual(shifted);
  });
});

describe('CodeLanguagePicker', () => {
  let view;
  afterEach(() => view?.destroy());

  function editorWith(doc) {
    view = new EditorView({
      state: EditorState.create({ doc, extensions: [markdown({ base: markdownLanguage }), codeBlockDecorations] }),
      parent: document.body,
    });
    return view.dom.querySelector('.cm-lang-select');
  }

  it('offers the 23 languages, plus an unknown word as an extra selected option', () => {
    const select = editorWith('```zig\nconst x = 1;\n```');
    const options = [...select.options].map((o) => [o.value, o.textContent]);
    expect(options).toHaveLength(24);
    expect(options[0]).toEqual(['', 'Texte brut']);
    expect(options[23]).toEqual(['zig', 'zig']);
    expect(select.value).toBe('zig');
    expect(select.title).toBe('Langage du bloc de code');
    expect(select.parentElement.getAttribute('aria-hidden')).toBe('true');
  });

  it('rewrites the word with the choice, and "Texte brut" removes it', () => {
    const select = editorWith('```json\nx\n```');
    expect([...select.options].map((o) => o.value)).toHaveLength(23);
    select.value = 'python';
    select.dispatchEvent(new Event('change'));
    expect(view.state.doc.toString()).toBe('```python\nx\n```');
    const next = view.dom.querySelector('.cm-lang-select');
    next.value = '';
    next.dispatchEvent(new Event('change'));
    expect(view.state.doc.toString()).toBe('```\nx\n```');
  });

  it('rewrites its fence\'s word after text was typed above the fence', () => {
    const select = editorWith('avant\n```json\nx\n```');
    view.dispatch({ changes: { from: 0, insert: 'tout ' } });
    select.value = 'python';
    select.dispatchEvent(new Event('change'));
    expect(view.state.doc.toString()).toBe('tout avant\n```python\nx\n```');
  });

  it('compares equal only with the same word and range', () => {
    const picker = new CodeLanguagePicker('js', 3, 5);
    expect(picker.eq(new CodeLanguagePicker('js', 3, 5))).toBe(true);
    expect(picker.eq(new CodeLanguagePicker('js', 4, 6))).toBe(false);
    expect(picker.eq(new CodeLanguagePicker('ts', 3, 5))).toBe(false);
  });
});
