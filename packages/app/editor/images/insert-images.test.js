// @vitest-environment jsdom
import { EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it } from 'vitest';
import { imageHandlers } from './image-handlers.js';
import { insertImages } from './insert-images.js';

// A GIF is stored as read, so no decoding or canvas is needed here.
const gif = (name) => new File([new Uint8Array([71, 73, 70, 56, 57, 97])], name, { type: 'image/gif' });
const IMAGE_LINE = /!\[([^\]]+)\]\(assets\/[^)]+\.gif\)/g;

let view;
afterEach(() => view?.destroy());

function editorWith(doc) {
  view = new EditorView({ state: EditorState.create({ doc, extensions: imageHandlers }), parent: document.body });
  return view;
}

const shown = (text) => text.replace(IMAGE_LINE, '![$1]');

describe('insertImages', () => {
  it('puts the images in order on lines of their own at the point, which follows edits made meanwhile', async () => {
    editorWith('avant\napres');
    const done = insertImages(view, [gif('un.gif'), gif('deux.gif')], 5);
    view.dispatch({ changes: { from: 0, insert: 'tout ' } });
    view.dispatch({ changes: { from: view.state.doc.length, insert: ' fin' } });
    await done;
    expect(shown(view.state.doc.toString())).toBe('tout avant\n![un]\n![deux]\n\napres fin');
  });

  it('inserts nothing into an editor closed before the images are ready', async () => {
    editorWith('texte');
    const done = insertImages(view, [gif('un.gif')], 5);
    const closed = view;
    closed.destroy();
    view = null;
    await expect(done).resolves.toBeUndefined();
    expect(closed.state.doc.toString()).toBe('texte');
  });
});
