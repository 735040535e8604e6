// @vitest-environment jsdom
import { EditorState, RangeSetBuilder } from '@codemirror/state';
import { Decoration, EditorView } from '@codemirror/view';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { createNote, findNoteByTitle, getNote } from '../workspace/notes/store.js';
import { linkAndTagClicks, wikilinkTargetAt } from './link-and-tag-clicks.js';

describe('wikilinkTargetAt', () => {
  it.each([
    ['[[Projet]]', 4, 'Projet'],
    ['voir [[ Projet X |le projet]] ici', 20, 'Projet X'],
    ['[[a]] et [[b]]', 11, 'b'],
    ['[[a]] et [[b]]', 7, null],
    ['[[ ]]', 2, ''],
  ])('%s at %i gives %j', (line, offset, target) => {
    expect(wikilinkTargetAt(line, offset)).toBe(target);
  });
});

// The live preview draws these marks; here a plain mark decoration stands in for it.
function marks(doc, classes) {
  const builder = new RangeSetBuilder();
  for (const [pattern, cls] of classes) {
    for (const match of doc.matchAll(pattern)) builder.add(match.index, match.index + match[0].length, Decoration.mark({ class: cls }));
  }
  return EditorView.decorations.of(builder.finish());
}

describe('mouse-down on wikilinks and tags', () => {
  let view;
  const onNavigate = vi.fn();
  const onTagClick = vi.fn();
  beforeEach(() => {
    clearWorkspace();
    onNavigate.mockReset();
    onTagClick.mockReset();
  });
  afterEach(() => view?.destroy());

  function editorOn(doc, callbacks = { onNavigate, onTagClick }) {
    view = new EditorView({
      state: EditorState.create({
        doc,
        extensions: [marks(doc, [[/\[\[[^\]]*\]\]/g, 'cm-lp-wikilink'], [/#[\w/]*/g, 'cm-lp-tag']]), linkAndTagClicks(() => callbacks)],
      }),
      parent: document.body,
    });
  }

  function press(selector, index = 0) {
    const event = new MouseEvent('mousedown', { bubbles: true, cancelable: true, button: 0 });
    view.dom.querySelectorAll(selector)[index].firstChild.parentElement.dispatchEvent(event);
    return event;
  }

  it('opens the note named by the target of an aliased wikilink', () => {
    const id = createNote({ title: 'Projet X' });
    editorOn('voir [[projet x |le projet]]');
    expect(press('.cm-lp-wikilink').defaultPrevented).toBe(true);
    expect(onNavigate).toHaveBeenCalledWith(id);
  });

  it('creates and opens a note for a title that no note has', () => {
    editorOn('[[Idée neuve]]');
    press('.cm-lp-wikilink');
    const created = findNoteByTitle('Idée neuve');
    expect(created).not.toBeNull();
    expect(onNavigate).toHaveBeenCalledWith(created.id);
    expect(getNote(created.id).folderId).toBeNull();
  });

  it('filters by the tag of a tag mark without its "#"', () => {
    editorOn('texte #projet/alpha');
    expect(press('.cm-lp-tag').defaultPrevented).toBe(true);
    expect(onTagClick).toHaveBeenCalledWith('projet/alpha');
  });

  it.each([
    ['a blank wikilink', '[[  ]]', '.cm-lp-wikilink'],
    ['a bare "#"', 'un # seul', '.cm-lp-tag'],
  ])('does nothing on %s', (_, doc, selector) => {
    editorOn(doc);
    press(selector);
    expect(onNavigate).not.toHaveBeenCalled();
    expect(onTagClick).not.toHaveBeenCalled();
  });

  it('creates no note without a navigation callback', () => {
    editorOn('[[Projet]] #tag', { onTagClick });
    press('.cm-lp-wikilink');
    expect(findNoteByTitle('Projet')).toBeNull();
  });
});
