// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { forceParsing } from '@codemirror/language';
import { boundEditor, destroyBoundEditors } from './note-editor.fixture.js';

afterEach(() => {
  destroyBoundEditors();
  vi.restoreAllMocks();
});

// Parsing thousands of levels takes the parser seconds, many more on a loaded machine.
const DEEP_PARSE_TIMEOUT_MS = 180_000;

describe('a note nested thousands of levels deep', () => {
  it.each([
    ['5,000 nested quotes', `${'>'.repeat(5000)} *mot*`],
    ['3,000 nested list markers', `${'- '.repeat(3000)}*mot*`],
  ])('keeps every plugin of the editor, and its highlighting, with %s', (_, content) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    for (const live of [false, true]) {
      const { view } = boundEditor(content, { live });
      forceParsing(view, view.state.doc.length, 60_000);
      view.dispatch({ selection: { anchor: view.state.doc.length } });
      view.dispatch({ changes: { from: view.state.doc.length, insert: ' fin' } });
      if (!live) {
        const word = [...view.contentDOM.querySelectorAll('.cm-line span')].find((span) => span.textContent === 'mot');
        expect(word?.className).toMatch(/\S/);
      }
    }
    expect(errors.mock.calls.map((call) => String(call[0]))).toEqual([]);
  }, DEEP_PARSE_TIMEOUT_MS);
});
