// @vitest-environment jsdom
import { describe, expect, it, vi } from 'vitest';
import { EditorView } from '@codemirror/view';
import { jumpToHeading } from './jump-to-heading.js';

function editor(text) {
  const view = new EditorView({ doc: text, parent: document.body });
  vi.spyOn(view, 'focus');
  return view;
}

describe('jumping to a heading', () => {
  it.each([
    ['heading line 0 goes to the first line', 0, 0],
    ['heading line 2 goes to the third line', 2, 'a\nb\n'.length],
    ['a heading beyond the end goes to the last line', 40, 'a\nb\n## c\n'.length],
  ])('%s', (_, line, offset) => {
    const view = editor('a\nb\n## c\nd');
    jumpToHeading(view, { line });
    expect(view.state.selection.main.head).toBe(offset);
    expect(view.focus).toHaveBeenCalled();
    view.destroy();
  });

  it('does nothing without an editor', () => {
    expect(() => jumpToHeading(null, { line: 1 })).not.toThrow();
  });
});
