// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { EditorState } from '@codemirror/state';
import { EditorView, drawSelection } from '@codemirror/view';
import { RANGE_CLASS, drawnSelection } from './drawn-selection.js';

// jsdom lays nothing out; the drawn cursor measures text ranges.
Range.prototype.getClientRects ??= () => [];
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

const rulesOf = (extension) =>
  EditorState.create({ extensions: extension })
    .facet(EditorView.styleModule)
    .map((module) => module.getRules())
    .join('\n')
    // Each theme has a scope class of its own.
    .replace(/ͼ\w+/g, 'ͼ');

let view = null;
afterEach(() => {
  view?.destroy();
  view?.dom.parentElement?.remove();
  view = null;
  document.getSelection().removeAllRanges();
});

function mount() {
  const parent = document.createElement('div');
  const outside = document.createElement('p');
  outside.textContent = 'hors de la note';
  document.body.append(parent, outside);
  view = new EditorView({ doc: 'une ligne de texte', extensions: drawnSelection(), parent });
  return outside;
}

const marked = () => view.dom.classList.contains(RANGE_CLASS);

describe('the drawn selection', () => {
  it("hides the native selection with CodeMirror's own rules, those of the lines' selection only while a range is selected", () => {
    const gate = `.ͼ.${RANGE_CLASS} .cm-line`;
    expect(rulesOf(drawnSelection()).replaceAll(gate, '.ͼ .cm-line')).toBe(rulesOf(drawSelection()));
    expect(rulesOf(drawnSelection())).toContain(`${gate} ::selection, ${gate}::selection`);
  });

  it('marks the editor while its selection or the page holds a range, not while the selection is a caret', () => {
    const outside = mount();
    const cases = [
      ['a caret', () => view.dispatch({ selection: { anchor: 3 } }), false],
      ['a range in the note', () => view.dispatch({ selection: { anchor: 3, head: 8 } }), true],
      ['a caret again', () => view.dispatch({ selection: { anchor: 8 } }), false],
      ['a selection begun by the browser', () => document.dispatchEvent(new Event('selectstart')), true],
      [
        'that selection collapsed',
        () => {
          document.getSelection().collapse(outside.firstChild, 2);
          document.dispatchEvent(new Event('selectionchange'));
        },
        false,
      ],
      [
        'a range selected outside the editor',
        () => {
          document.getSelection().setBaseAndExtent(outside.firstChild, 0, outside.firstChild, 4);
          document.dispatchEvent(new Event('selectionchange'));
        },
        true,
      ],
    ];
    for (const [label, act, expected] of cases) {
      act();
      expect(marked(), label).toBe(expected);
    }
  });
});
