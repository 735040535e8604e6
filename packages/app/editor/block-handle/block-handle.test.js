// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { noteMarkdown } from '../markdown-language.js';
import { blockHandle } from './block-handle.js';

// jsdom lays nothing out; the editor's measuring only needs these to exist.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let view = null;
afterEach(() => {
  view?.destroy();
  view = null;
  vi.restoreAllMocks();
});

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
const mouse = (target, type, clientY) => target.dispatchEvent(new MouseEvent(type, { bubbles: true, button: 0, clientX: 5, clientY }));

function handleOver(doc) {
  view = new EditorView({ state: EditorState.create({ doc, extensions: [noteMarkdown, blockHandle] }), parent: document.body });
  mouse(view.contentDOM, 'mousemove', 1);
  const handle = view.dom.querySelector('.cm-block-handle');
  expect(handle.classList.contains('is-visible')).toBe(true);
  return handle;
}

// CodeMirror reports a measure that read the layout in its write phase with console.error.
describe('the block handle measures the layout only in the read phase', () => {
  it('when the editor scrolls under it', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const handle = handleOver('- un\n- deux\n- trois');
    handle.style.top = '';
    view.scrollDOM.dispatchEvent(new Event('scroll'));
    await nextFrame();
    await nextFrame();
    expect(errors.mock.calls.map((call) => String(call[0]))).toEqual([]);
    expect(handle.style.top).not.toBe('');
  });

  it('when the text changes during a drag onto a list item', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const handle = handleOver('- un\n- deux\n- trois');
    const grip = handle.querySelector('.cm-bh-grip');
    mouse(grip, 'pointerdown', 1);
    mouse(grip, 'pointermove', 40);
    mouse(grip, 'pointermove', 0);
    const dropLine = view.dom.querySelector('.cm-block-drop');
    expect(dropLine.classList.contains('is-visible')).toBe(true);
    dropLine.style.top = '';
    view.dispatch({ changes: { from: view.state.doc.length, insert: '\n- quatre' } });
    await nextFrame();
    await nextFrame();
    expect(errors.mock.calls.map((call) => String(call[0]))).toEqual([]);
    expect(dropLine.style.top).not.toBe('');
    mouse(grip, 'pointercancel', 0);
  });
});
