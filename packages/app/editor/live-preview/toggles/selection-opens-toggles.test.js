// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { findNext, search, selectMatches, setSearchQuery, SearchQuery } from '@codemirror/search';
import { previewView } from '../live-preview.fixture.js';
import { isToggleOpen } from './toggle-open-state.js';

// jsdom lays nothing out; the editor's measuring only needs these to exist.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

let mounted = [];
afterEach(() => {
  mounted.forEach((m) => m.destroy());
  mounted = [];
});

function searchIn(text, word, command = findNext) {
  const m = previewView(text, search());
  mounted.push(m);
  const { view } = m;
  view.dispatch({ effects: setSearchQuery.of(new SearchQuery({ search: word })) });
  command(view);
  return view;
}

const lineStart = (view, n) => view.state.doc.line(n).from;

const NESTED = [':::toggle Dehors', 'avant', ':::toggle Dedans', 'trésor', ':::', ':::', '', 'fin'].join('\n');

describe('search and closed toggles', () => {
  it.each([
    ['a match in a closed toggle opens it', ':::toggle Titre\nle trésor\n:::\nfin', 'trésor', [1], []],
    ['a match in a nested toggle opens both', NESTED, 'trésor', [1, 3], []],
    ['a match in the outer body opens only the outer toggle', NESTED, 'avant', [1], [3]],
    ['a match in a toggle title opens nothing', ':::toggle Trésor\ncorps\n:::\nfin', 'Trésor', [], [1]],
    ['a match after the front matter finds its toggle', '---\na: 1\n---\n:::toggle T\ntrésor\n:::\nfin', 'trésor', [4], []],
  ])('%s', (_, text, word, opened, closed) => {
    const view = searchIn(text, word);
    expect(view.state.sliceDoc(view.state.selection.main.from, view.state.selection.main.to)).toBe(word);
    for (const n of opened) expect(isToggleOpen(view.state, lineStart(view, n)), `line ${n}`).toBe(true);
    for (const n of closed) expect(isToggleOpen(view.state, lineStart(view, n)), `line ${n}`).toBe(false);
  });

  it('opens every toggle holding one of the matches selected together', () => {
    const text = ':::toggle A\nmot\n:::\n:::toggle B\nmot\n:::\nfin';
    const view = searchIn(text, 'mot', selectMatches);
    expect(view.state.selection.ranges).toHaveLength(2);
    expect([1, 4].map((n) => isToggleOpen(view.state, lineStart(view, n)))).toEqual([true, true]);
  });
});
