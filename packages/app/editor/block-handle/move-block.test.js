import { EditorSelection, EditorState } from '@codemirror/state';
import { ensureSyntaxTree } from '@codemirror/language';
import { describe, expect, it } from 'vitest';
import { noteMarkdown } from '../markdown-language.js';
import { blockAt, listBlocks } from './list-blocks.js';
import { END_OF_NOTE, moveBlock } from './move-block.js';
import { renumberChanges } from './renumber-ordered-lists.js';

const stateOf = (doc) => EditorState.create({ doc, extensions: noteMarkdown });

// Each block as its text, with the flags that matter: "L" list item, "T" toggle, "t" paragraph line.
function shownBlocks(doc) {
  const state = stateOf(doc);
  return listBlocks(state).map((b) => {
    const flag = (b.list ? 'L' : '') + (b.toggle ? 'T' : '') + (b.tight ? 't' : '');
    return `${flag}:${state.sliceDoc(b.from, b.to)}`;
  });
}

// A stand-in view over a real state: the move only reads the state, dispatches and focuses.
function viewOf(doc) {
  const view = {
    state: stateOf(doc),
    dispatch(spec) {
      view.state = view.state.update(spec).state;
    },
    focus() {},
  };
  return view;
}

const blockStarting = (state, text) => {
  const pos = state.doc.toString().indexOf(text);
  return listBlocks(state).find((b) => b.from === pos);
};

describe('listBlocks', () => {
  it.each([
    ['paragraphs and a heading', '# Titre\n\nun\n\ndeux', [':# Titre', ':un', ':deux']],
    ['each line of a multi-line paragraph', 'un\ndeux\n\ntrois', ['t:un', 't:deux', ':trois']],
    ['list items one by one, nested ones too', '- a\n  - b\n- c', ['L:- a\n  - b', 'L:  - b', 'L:- c']],
    ['an ordered list', '1. a\n2. b', ['L:1. a', 'L:2. b']],
    ['a toggle without blank lines is one block', ':::toggle T\ncorps\n:::', ['T::::toggle T\ncorps\n:::']],
    [
      'a toggle whose body is set off by blank lines: the body gets its own block',
      ':::toggle T\n\ncorps\n\n:::',
      ['T::::toggle T\n\ncorps\n\n:::', ':corps'],
    ],
    ['a fenced code block, trailing blank lines left out', '```\nx\n```\n\n\nfin', [':```\nx\n```', ':fin'],],
    ['the front matter is no block', '---\ntitre: a\n---\ncorps', [':corps']],
  ])('%s', (_, doc, expected) => {
    expect(shownBlocks(doc)).toEqual(expected);
  });

  it('gives one block per item of lists nested 10,000 deep', () => {
    const doc = `${'- '.repeat(10_000)}x\n\nfin`;
    const state = stateOf(doc);
    ensureSyntaxTree(state, doc.length, 60_000);
    const blocks = listBlocks(state);
    expect(blocks).toHaveLength(10_001);
    expect(blocks.filter((b) => b.list && b.from === 0 && b.to === doc.indexOf('\n'))).toHaveLength(10_000);
    expect(blocks.at(-1)).toEqual({ from: doc.length - 3, to: doc.length, list: false, toggle: false });
  }, 180_000); // parsing 10,000 levels takes the parser seconds, many more on a loaded machine

  it('blockAt finds the innermost block', () => {
    const state = stateOf('- a\n  - b\n- c');
    const blocks = listBlocks(state);
    expect(state.sliceDoc(blockAt(blocks, 7).from, blockAt(blocks, 7).to)).toBe('  - b');
    expect(state.sliceDoc(blockAt(blocks, 1).from, blockAt(blocks, 1).to)).toBe('- a\n  - b');
  });
});

describe('moveBlock', () => {
  it.each([
    ['a paragraph takes its blank lines along', 'un\n\n\ndeux\n\ntrois', 'deux', 'un', 'deux\n\nun\n\n\ntrois'],
    ['a list item moves only its own lines', '- a\n- b\n- c\n\nfin', '- c', '- a', '- c\n- a\n- b\n\nfin'],
    ['the third ordered item at the top: renumbered', '1. un\n2. deux\n3. trois', '3. trois', '1. un', '1. trois\n2. un\n3. deux'],
    ['a nested item before a top-level item: outdented', '- a\n- c\n  - b', '  - b', '- a', '- b\n- a\n- c'],
    ['a top-level item before an indented item: indented', '- a\n  - b\n- c', '- c', '  - b', '- a\n  - c\n  - b'],
    ['the last block to the top: no blank lines left at the end', 'un\n\ndeux\n\n\ntrois', 'trois', 'un', 'trois\n\nun\n\ndeux'],
    ['a block to the end of the note', 'un\n\ndeux', 'un', END_OF_NOTE, 'deux\n\nun'],
    [
      'an ordered item between lists: both lists renumbered',
      '1. a\n2. b\n3. c\n\n1. x\n2. y',
      '2. b',
      '2. y',
      '1. a\n2. c\n\n1. x\n2. b\n3. y',
    ],
  ])('%s', (_, doc, dragged, target, expected) => {
    const view = viewOf(doc);
    const block = blockStarting(view.state, dragged);
    const to = target === END_OF_NOTE ? END_OF_NOTE : view.state.doc.toString().indexOf(target);
    moveBlock(view, block, to);
    expect(view.state.doc.toString()).toBe(expected);
  });

  it.each([
    ['its own start', 'un\n\ndeux', 'un', 'un'],
    ['the start of the next block after its blank lines', 'un\n\ndeux', 'un', 'deux'],
  ])('dropping a block on %s changes nothing', (_, doc, dragged, target) => {
    const view = viewOf(doc);
    moveBlock(view, blockStarting(view.state, dragged), doc.indexOf(target));
    expect(view.state.doc.toString()).toBe(doc);
  });

  it('leaves the caret at the end of the moved text', () => {
    const view = viewOf('un\n\ndeux');
    moveBlock(view, blockStarting(view.state, 'deux'), 0);
    expect(view.state.selection.main).toEqual(EditorSelection.cursor(4));
  });
});

describe('renumberChanges', () => {
  it.each([
    ['a list that starts at 3 keeps its start', '3. a\n7. b', '3. a\n4. b'],
    ['nested lists count by indentation', '1. a\n   1. x\n   5. y\n9. b', '1. a\n   1. x\n   2. y\n2. b'],
    ['a bullet between ordered items restarts its level', '1. a\n- b\n5. c', '1. a\n- b\n1. c'],
    ['delimiters stay as written', '2) a\n2) b', '2) a\n3) b'],
  ])('%s', (_, doc, expected) => {
    const state = stateOf(doc);
    const changes = renumberChanges(state.doc, [0]);
    expect(state.update({ changes }).state.doc.toString()).toBe(expected);
  });
});
