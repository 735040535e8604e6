import { EditorSelection, EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { copyAsMarkdownAndHtml } from './copy-as-markdown.js';

function viewOf(doc, ranges, { readOnly = false } = {}) {
  const view = {
    state: EditorState.create({
      doc,
      selection: EditorSelection.create(ranges.map(([from, to]) => EditorSelection.range(from, to))),
      extensions: [EditorState.allowMultipleSelections.of(true), EditorState.readOnly.of(readOnly)],
    }),
    dispatch(spec) {
      view.userEvent = spec.userEvent;
      view.state = view.state.update(spec).state;
    },
  };
  return view;
}

function clipboardEvent() {
  const data = new Map([['text/plain', 'ancien']]);
  return {
    defaultPrevented: false,
    preventDefault() {
      this.defaultPrevented = true;
    },
    clipboardData: {
      data,
      clearData: () => data.clear(),
      setData: (type, value) => data.set(type, value),
    },
  };
}

describe('copyAsMarkdownAndHtml', () => {
  it('copies a fenced code block as its Markdown source and as HTML without the code tools', () => {
    const doc = 'Titre\n```js\nconst x = 1;\n```\nfin';
    const event = clipboardEvent();
    expect(copyAsMarkdownAndHtml(viewOf(doc, [[6, 28]]), event, false)).toBe(true);
    expect(event.defaultPrevented).toBe(true);
    expect(event.clipboardData.data.get('text/plain')).toBe('```js\nconst x = 1;\n```');
    const html = event.clipboardData.data.get('text/html');
    expect(html).toContain('<pre><code class="hljs language-js">');
    expect(html).not.toContain('code-tools');
    expect(html).not.toContain('code-copy');
    expect(html.match(/<div/g)).toHaveLength(html.match(/<\/div>/g).length);
  });

  it('joins several ranges with line breaks and renders the Markdown', () => {
    const event = clipboardEvent();
    copyAsMarkdownAndHtml(viewOf('**un** deux *trois*', [[0, 6], [7, 11], [12, 12]]), event, false);
    expect(event.clipboardData.data.get('text/plain')).toBe('**un**\ndeux');
    expect(event.clipboardData.data.get('text/html')).toBe('<p><strong>un</strong>\ndeux</p>\n');
  });

  it('on cut deletes the selected ranges as one "delete.cut" change', () => {
    const view = viewOf('un deux trois', [[0, 3], [8, 13]]);
    copyAsMarkdownAndHtml(view, clipboardEvent(), true);
    expect(view.state.doc.toString()).toBe('deux ');
    expect(view.userEvent).toBe('delete.cut');
  });

  it('copies but does not delete on cut in a read-only editor', () => {
    const view = viewOf('un deux', [[0, 2]], { readOnly: true });
    const event = clipboardEvent();
    expect(copyAsMarkdownAndHtml(view, event, true)).toBe(true);
    expect(view.state.doc.toString()).toBe('un deux');
    expect(event.clipboardData.data.get('text/plain')).toBe('un');
  });

  it.each([
    ['only empty ranges', [[2, 2]], clipboardEvent()],
    ['no clipboard data', [[0, 2]], { preventDefault() {}, clipboardData: null }],
  ])('leaves the default copy with %s', (_, ranges, event) => {
    const view = viewOf('un deux', ranges);
    expect(copyAsMarkdownAndHtml(view, event, true)).toBe(false);
    expect(view.state.doc.toString()).toBe('un deux');
    if (event.clipboardData) expect(event.clipboardData.data.get('text/plain')).toBe('ancien');
  });
});
