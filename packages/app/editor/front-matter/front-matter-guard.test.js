// @vitest-environment jsdom
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { deleteCharBackward, deleteCharForward, deleteGroupBackward, selectAll } from '@codemirror/commands';
import { ySyncAnnotation } from 'y-codemirror.next';
import { afterEach, describe, expect, it } from 'vitest';
import { bodyStartOf } from './front-matter-body.js';
import { frontMatterGuard } from './front-matter-guard.js';
import { hideFrontMatter } from './hide-front-matter.js';

const FRONT = '---\ntags: [a]\nstatut: brouillon\n---';
const NOTE = `${FRONT}\nCorps de la note`;
const BODY = FRONT.length + 1;

let view;
afterEach(() => view?.destroy());

function editorOn(doc, caret = bodyStartOf(EditorState.create({ doc }).doc)) {
  view = new EditorView({
    state: EditorState.create({ doc, selection: { anchor: caret }, extensions: [hideFrontMatter, frontMatterGuard] }),
    parent: document.body,
  });
  return view;
}

const text = () => view.state.doc.toString();
const type = (insert, from = view.state.selection.main.from, to = view.state.selection.main.to) =>
  view.dispatch({ changes: { from, to, insert }, selection: { anchor: from + insert.length }, userEvent: 'input.type' });

describe('the hidden front matter against typing', () => {
  it('starts with the caret at the body and keeps it there when moved into the block', () => {
    editorOn(NOTE);
    expect(bodyStartOf(view.state.doc)).toBe(BODY);
    view.dispatch({ selection: { anchor: 0 }, userEvent: 'select' });
    expect(view.state.selection.main.head).toBe(BODY);
    view.dispatch({ selection: { anchor: FRONT.length } });
    expect(view.state.selection.main.head).toBe(BODY);
  });

  it.each([
    ['Backspace', deleteCharBackward],
    ['Ctrl-Backspace', deleteGroupBackward],
  ])('%s at the start of the body leaves the properties where they are', (_, command) => {
    editorOn(NOTE);
    command(view);
    expect(text()).toBe(NOTE);
    expect(view.state.selection.main.head).toBe(BODY);
  });

  it('moves text typed inside the block to the start of the body', () => {
    editorOn(NOTE);
    type('x', 6, 6);
    expect(text()).toBe(`${FRONT}\nxCorps de la note`);
    expect(view.state.selection.main.head).toBe(BODY + 1);
  });

  it('replaces only the body after select-all', () => {
    editorOn(NOTE);
    selectAll(view);
    expect(view.state.selection.main.from).toBe(BODY);
    type('Nouveau');
    expect(text()).toBe(`${FRONT}\nNouveau`);
  });

  it('cuts a range reaching into the block only from the body on', () => {
    editorOn(NOTE);
    view.dispatch({ changes: { from: 2, to: BODY + 6 }, userEvent: 'delete.cut' });
    expect(text()).toBe(`${FRONT}\nde la note`);
  });

  it('puts text typed after a block that ends the note on a line of its own', () => {
    editorOn(FRONT);
    expect(view.state.selection.main.head).toBe(FRONT.length);
    type('a');
    expect(text()).toBe(`${FRONT}\na`);
    type('\n');
    expect(text()).toBe(`${FRONT}\na\n`);
    deleteCharBackward(view);
    deleteCharBackward(view);
    deleteCharBackward(view);
    expect(text()).toBe(`${FRONT}\n`);
  });

  it('lets Delete at the end of the body and edits of a note without properties through', () => {
    editorOn(NOTE, NOTE.length);
    deleteCharForward(view);
    expect(text()).toBe(NOTE);
    view.destroy();
    editorOn('---\npas fermé', 0);
    type('x');
    expect(text()).toBe('x---\npas fermé');
  });

  it.each([
    ['a change from the shared text', { annotations: ySyncAnnotation.of({}) }],
    ['a programmatic change', {}],
  ])('lets %s rewrite the block', (_, extra) => {
    editorOn(NOTE);
    view.dispatch({ changes: { from: 4, to: 13, insert: 'tags: [b]' }, ...extra });
    expect(text()).toBe(NOTE.replace('tags: [a]', 'tags: [b]'));
    view.dispatch({ changes: { from: FRONT.length, to: BODY }, ...extra });
    expect(text()).toBe(NOTE.replace('tags: [a]', 'tags: [b]').replace('---\nCorps', '---Corps'));
  });

  it('keeps the caret in the body when properties arrive in front of it', () => {
    editorOn('Corps', 0);
    view.dispatch({ changes: { from: 0, insert: `${FRONT}\n` }, annotations: ySyncAnnotation.of({}) });
    expect(view.state.selection.main.head).toBe(BODY);
    expect(view.state.selection).toEqual(EditorSelection.single(BODY));
  });
});
