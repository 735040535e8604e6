// @vitest-environment jsdom
import { CompletionContext, currentCompletions, startCompletion } from '@codemirror/autocomplete';
import { EditorSelection, EditorState } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { editorCompletion } from '../editor-completion.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { linkAndTagCompletions } from './link-and-tag-completions.js';

function viewOf(doc, caret = doc.length) {
  const view = {
    state: EditorState.create({ doc, selection: EditorSelection.cursor(caret) }),
    dispatch(spec) {
      view.state = view.state.update(spec).state;
    },
  };
  return view;
}

const complete = (view, explicit = false) =>
  linkAndTagCompletions(new CompletionContext(view.state, view.state.selection.main.head, explicit));

beforeEach(() => {
  clearWorkspace();
  addNote('Ancienne', 'texte #projet/a', { updatedAt: 100 });
  addNote('Récente', '#Zeta #2024 et (#alpha) `#code`', { updatedAt: 300 });
  addNote('Archivée', '#cache', { updatedAt: 500, archived: true });
  for (const title of ['', '  ', 'a|b', 'a[b', 'fin]]', 'x]', 'deux\nlignes']) addNote(title, '', { updatedAt: 400 });
});

describe('note titles after "[["', () => {
  it('lists the linkable titles of notes not archived, most recent first, from after "[["', () => {
    const result = complete(viewOf('voir [[Ré'));
    expect(result.options.map((o) => o.label)).toEqual(['Récente', 'Ancienne']);
    expect(result.from).toBe(7);
    expect(result.validFor.test('abc d')).toBe(true);
    expect(result.validFor.test('ab]')).toBe(false);
  });

  it.each([
    ['the bracket closing left "]]" after the caret', 'voir [[Ré]] ensuite', 9, 'voir [[Récente]] ensuite', 16],
    ['no closing brackets yet', 'voir [[Ré', 9, 'voir [[Récente]]', 16],
    ['a single "]" after the caret', 'voir [[Ré]', 9, 'voir [[Récente]]]', 16],
  ])('choosing a title makes one wikilink, caret after it: %s', (_, doc, caret, expected, expectedCaret) => {
    const view = viewOf(doc, caret);
    const result = complete(view);
    const option = result.options.find((o) => o.label === 'Récente');
    option.apply(view, option, result.from, result.to);
    expect(view.state.doc.toString()).toBe(expected);
    expect(view.state.selection.main.head).toBe(expectedCaret);
  });

  it('offers nothing once the wikilink is closed', () => {
    expect(complete(viewOf('[[Récente]] puis'))).toBeNull();
  });
});

describe('tags after "#"', () => {
  it('answer only an explicit request, with every tag once in plain string order', () => {
    expect(complete(viewOf('un #'))).toBeNull();
    const result = complete(viewOf('un #'), true);
    expect(result.options.map((o) => o.label)).toEqual(['Zeta', 'alpha', 'projet/a']);
    expect(result.options.every((o) => o.type === 'keyword')).toBe(true);
    expect(result.from).toBe(4);
  });

  it.each([['(#pr', 2], ['#pr', 1], ['x #projet/', 3]])('start after "#" in %j', (doc, from) => {
    expect(complete(viewOf(doc), true).from).toBe(from);
  });

  it.each([['mot#'], ['## titre']])('give nothing after %j', (doc) => {
    expect(complete(viewOf(doc), true)).toBeNull();
  });

  it('give nothing when no note has a tag', () => {
    clearWorkspace();
    addNote('Vide', 'rien');
    expect(complete(viewOf('#'), true)).toBeNull();
  });
});

describe('the completion menu of the editor', () => {
  let view = null;
  afterEach(() => {
    view?.destroy();
    view = null;
  });

  // The labels the open menu shows, in order, once the editor's completion has answered.
  async function menuOf(doc) {
    view = new EditorView({ doc, selection: EditorSelection.cursor(doc.length), extensions: editorCompletion, parent: document.body });
    startCompletion(view);
    await vi.waitFor(() => expect(currentCompletions(view.state).length).toBeGreaterThan(0));
    return currentCompletions(view.state).map((option) => option.label);
  }

  it.each([
    ['titles, most recently modified first, for a bare "[["', 'voir [[', ['Zulu', 'Milieu', 'Récente', 'Ancienne', 'Alpha']],
    ['the titles that match equally, in the same order', 'voir [[a', ['Ancienne', 'Alpha']],
    ['tags in plain string order', 'un #', ['Zeta', 'alpha', 'projet/a']],
  ])('keeps the order of the source: %s', async (_, doc, labels) => {
    addNote('Alpha', '', { updatedAt: 50 });
    addNote('Zulu', '', { updatedAt: 900 });
    addNote('Milieu', '', { updatedAt: 600 });
    expect(await menuOf(doc)).toEqual(labels);
  });
});
