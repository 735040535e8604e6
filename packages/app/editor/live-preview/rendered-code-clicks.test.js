import { describe, expect, it } from 'vitest';
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { ensureSyntaxTree } from '@codemirror/language';
import { EditorState } from '@codemirror/state';
import { codeSourcePosition } from './rendered-code-clicks.js';

const CARET = '|';

/** Splits a text marked with one "|" into the text and the marker's offset. */
function marked(text) {
  const at = text.indexOf(CARET);
  return { text: text.slice(0, at) + text.slice(at + 1), at };
}

const fenceLineStart = (doc) => doc.search(/^[ \t]*(?:```|~~~)/m);

/** A Markdown state of `doc`, parsed whole whatever the machine's load. */
function markdownState(doc) {
  const state = EditorState.create({ doc, extensions: [EditorState.lineSeparator.of('\n'), markdown({ base: markdownLanguage })] });
  ensureSyntaxTree(state, doc.length, 60_000);
  // The state's own tree is the parse's progress as of its last transaction.
  return state.update({}).state;
}

describe('the source position of a click in rendered code', () => {
  it.each([
    ['a character of the second code line', 'avant\n\n```js\nconst a = 1;\nlet b|b = 2;\n```\n\napres', 'const a = 1;\nlet b|b = 2;\n'],
    ['the start of the code', '```js\n|const a = 1;\n```', '|const a = 1;\n'],
    ['past the last code line', '```js\nun\ndeux|\n```\nfin', 'un\ndeux\n|'],
    ['a fence indented by two spaces', '  ```\n  x |= 1\n  ```', 'x |= 1\n'],
    ['a fence that is never closed', '```\nun\nd|eux', 'un\nd|eux\n'],
    ['a tilde fence', '~~~\na|b\n~~~', 'a|b\n'],
    ['a fence with Windows line ends', '```js\r\nab\r\nc|d\r\n```', 'ab\nc|d\n'],
    ['a fence without code', '```js|\n```', '|'],
  ])('finds %s', (_, source, rendering) => {
    const doc = marked(source);
    const rendered = marked(rendering);
    const state = markdownState(doc.text);
    expect(codeSourcePosition(state, fenceLineStart(doc.text), rendered.text, rendered.at)).toBe(doc.at);
  });

  it('finds nothing where no fence starts', () => {
    const state = markdownState('texte\n\n```\nx\n```');
    expect(codeSourcePosition(state, 0, 'x\n', 0)).toBeNull();
  });
});
