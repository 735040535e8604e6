// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { boundEditor, destroyBoundEditors } from './note-editor.fixture.js';

afterEach(destroyBoundEditors);

/** Applies one change to the editor, as typed or deleted there, and to a plain copy of the text. */
function edit(view, model, { from, to = from, insert = '' }) {
  view.dispatch({
    changes: { from, to, insert },
    selection: { anchor: from + insert.length },
    userEvent: insert ? 'input.type' : 'delete',
  });
  return model.slice(0, from) + insert + model.slice(to);
}

function paste(view, text) {
  const event = new Event('paste', { bubbles: true, cancelable: true });
  Object.defineProperty(event, 'clipboardData', { value: { getData: (type) => (type === 'text/plain' ? text : '') } });
  view.contentDOM.dispatchEvent(event);
}

const NOTES = [
  ['Windows line ends', 'ligne1\r\nligne2\r\nligne3'],
  ['lone carriage returns', 'ligne1\rligne2\rligne3'],
  ['mixed line ends', 'ligne1\r\nligne2\rligne3\nligne4\r\n'],
];

describe('line ends in the note editor', () => {
  it.each(NOTES)('shows every character of a text with %s', (_, content) => {
    const { view, ytext } = boundEditor(content);
    expect(view.state.doc.length).toBe(ytext.length);
    expect(view.state.doc.toString()).toBe(content);
  });

  it.each(NOTES)('lands every edit where it is made in a text with %s', (_, content) => {
    const { view, ytext } = boundEditor(content);
    const secondLine = content.indexOf('ligne2');
    const edits = [
      ['typing at the end', (doc) => ({ from: doc.length, insert: 'Z' })],
      ['typing at the start of the second line', () => ({ from: secondLine, insert: 'M' })],
      ['typing in the middle of the last line', (doc) => ({ from: doc.lastIndexOf('ligne') + 2, insert: 'xy' })],
      ['deleting across the first line end', () => ({ from: 5, to: secondLine + 2 })],
      ['typing a line break after the first line', () => ({ from: 5, insert: '\n' })],
    ];
    let model = content;
    for (const [what, change] of edits) {
      model = edit(view, model, change(model));
      expect(view.state.doc.toString(), what).toBe(model);
      expect(ytext.toString(), what).toBe(model);
    }
  });

  it('follows an edit of the shared text made after a "\\r\\n"', () => {
    const { view, ytext } = boundEditor('un\r\ndeux\r\ntrois');
    ytext.insert('un\r\ndeux\r\n'.length, '> ');
    expect(view.state.doc.toString()).toBe('un\r\ndeux\r\n> trois');
    expect(view.state.doc.line(3).text).toBe('> trois');
  });

  it('draws a stored "\\r" as one faint mark and keeps it in the text', () => {
    const { view } = boundEditor('un\r\ndeux');
    const marks = view.contentDOM.querySelectorAll('.cm-carriage-return');
    expect(marks).toHaveLength(1);
    expect(marks[0].title).toBe('Retour chariot');
    expect(marks[0].parentElement.textContent).toBe('un');
  });

  it.each([
    ['a\r\nb', 'a\nb'],
    ['a\rb\r\n\r\nc', 'a\nb\n\nc'],
    ['sans fin de ligne', 'sans fin de ligne'],
  ])('stores a paste of %j as %j', (pasted, stored) => {
    const { view, ytext } = boundEditor('');
    paste(view, pasted);
    expect(ytext.toString()).toBe(stored);
    expect(view.state.doc.toString()).toBe(stored);
  });
});
