// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { ensureSyntaxTree, forceParsing, syntaxTree } from '@codemirror/language';
import { ImageWidget } from './widgets/image-widget.js';
import { RenderedBlockWidget } from './widgets/rendered-block-widget.js';
import { flipTaskMarker } from './widgets/task-checkbox-widget.js';
import { Compartment, EditorSelection, EditorState, StateField } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { livePreview } from './index.js';
import { buildLivePreview } from './build-live-preview.js';
import { updateLivePreview } from './update-live-preview.js';
import { renderedCodeClicks } from './rendered-code-clicks.js';
import { selectionOpensToggles } from './toggles/selection-opens-toggles.js';
import { selectedBlockMarker } from './selected-block-marker.js';
import { toggleOpenState } from './toggles/toggle-open-state.js';
import { flipToggle, isToggleClosed, isToggleOpen } from './toggles/toggle-open-state.js';
import { markdownSupport } from './live-preview.fixture.js';
import { caretOnLine, previewView, visibleLines } from './live-preview.fixture.js';

let open = [];
function mount(text, options) {
  const mounted = previewView(text, [], options);
  open.push(mounted);
  return mounted.view;
}
afterEach(() => {
  open.forEach((mounted) => mounted.destroy());
  open = [];
});

// Parsed whole before and after: on a loaded machine the parse after a change can stop at its time budget.
const parsedWhole = (view) => forceParsing(view, view.state.doc.length, 60_000);

function clickBox(view, index = 0) {
  parsedWhole(view);
  const box = view.contentDOM.querySelectorAll('input.cm-lp-task')[index];
  const down = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
  box.dispatchEvent(down);
  box.click();
  parsedWhole(view);
  return down;
}

describe('task checkbox', () => {
  it('ticks and unticks the marker in the text, without moving the caret', () => {
    const view = mount('- [ ] pain\n- [X] lait\n\nfin');
    const caret = view.state.selection.main.head;
    const down = clickBox(view, 0);
    expect(down.defaultPrevented).toBe(true);
    expect(view.state.doc.line(1).text).toBe('- [x] pain');
    expect(view.contentDOM.querySelector('.cm-line').classList.contains('cm-lp-task-done')).toBe(true);
    clickBox(view, 1);
    expect(view.state.doc.line(2).text).toBe('- [ ] lait');
    expect(view.state.selection.main.head).toBe(caret);
  });

  it('finds its task where it stands when clicked, after text was typed above it', () => {
    const view = mount('- [ ] a\n- [ ] b\n\nfin');
    view.dispatch({ changes: { from: 0, insert: 'Liste :\n' } });
    clickBox(view, 1);
    expect(view.state.doc.toString()).toBe('Liste :\n- [ ] a\n- [x] b\n\nfin');
  });

  it.each([
    ['a position without a marker', '- a [b] c', 2],
    ['a marker of another kind', '- [-] c', 2],
    ['a position past the end', '- [ ] c', 6],
  ])('changes nothing at %s', (_case, doc, pos) => {
    const view = mount(doc);
    expect(flipTaskMarker(view, pos)).toBe(false);
    expect(view.state.doc.toString()).toBe(doc);
  });
});

describe('widgets', () => {
  it('gives an image its source and text as properties, not as markup', () => {
    const alt = '"><img src=x onerror=alert(1)>';
    const wrap = new ImageWidget('https://exemple.fr/chat.png', alt).toDOM();
    expect(wrap.className).toBe('cm-lp-image');
    expect(wrap.children).toHaveLength(1);
    const image = wrap.firstElementChild;
    expect(image.getAttribute('alt')).toBe(alt);
    expect(image.getAttribute('src')).toBe('https://exemple.fr/chat.png');
    expect(image.getAttributeNames().sort()).toEqual(['alt', 'src']);
  });

  it('opens and closes a toggle from its chevron, which reads its state aloud', () => {
    const view = mount(':::toggle Détails\ncaché\n:::\n\nfin');
    let chevron = view.contentDOM.querySelector('.cm-lp-toggle-chevron');
    expect([chevron.getAttribute('aria-label'), chevron.getAttribute('aria-expanded')]).toEqual(['Déplier', 'false']);
    expect(chevron.querySelector('svg path').getAttribute('d')).toBe('m9 18 6-6-6-6');
    chevron.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
    expect(isToggleOpen(view.state, 0)).toBe(true);
    chevron = view.contentDOM.querySelector('.cm-lp-toggle-chevron');
    expect(chevron.classList.contains('is-open')).toBe(true);
    expect([chevron.getAttribute('aria-label'), chevron.getAttribute('aria-expanded')]).toEqual(['Replier', 'true']);
    expect(view.contentDOM.querySelector('.cm-lp-toggle-body').textContent).toBe('caché');
  });

  it('keeps a chevron as text is typed above it, and the kept chevron still opens its own toggle', () => {
    const view = mount('intro\n\n:::toggle A\nun\n:::\n:::toggle B\ndeux\n:::\n\nfin');
    const second = () => view.contentDOM.querySelectorAll('.cm-lp-toggle-chevron')[1];
    const before = second();
    view.dispatch({ changes: { from: 0, insert: 'Du texte ' } });
    expect(second()).toBe(before);
    before.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
    const headB = view.state.doc.line(6).from;
    expect([isToggleOpen(view.state, headB), isToggleOpen(view.state, view.state.doc.line(3).from)]).toEqual([true, false]);
  });

  it('keeps the DOM of a rendered block while the caret moves elsewhere', () => {
    const view = mount('| A | B |\n|---|---|\n| 1 | 2 |\n\nun\n\ndeux');
    const block = view.contentDOM.querySelector('.cm-lp-block');
    expect([...block.classList]).toEqual(['cm-lp-block', 'markdown-body', 'cm-lp-table']);
    expect(block.querySelector('td').textContent).toBe('1');
    caretOnLine(view, 5);
    expect(view.contentDOM.querySelector('.cm-lp-block')).toBe(block);
    caretOnLine(view, 2);
    expect(view.contentDOM.querySelector('.cm-lp-block')).toBe(null);
  });

  it('leaves table events and code copy clicks to the block, and hands other clicks on code to the editor', () => {
    const table = new RenderedBlockWidget('| a |\n|---|', 'table');
    const code = new RenderedBlockWidget('```\nx\n```', 'code');
    const dom = code.toDOM();
    const copy = dom.querySelector('.code-copy');
    expect(copy).not.toBe(null);
    expect(table.ignoreEvent(new MouseEvent('mousedown'))).toBe(true);
    expect(code.ignoreEvent({ type: 'mousedown', target: copy.firstChild })).toBe(true);
    expect(code.ignoreEvent({ type: 'mousedown', target: dom.querySelector('pre') })).toBe(false);
    expect(code.eq(new RenderedBlockWidget('```\nx\n```', 'code'))).toBe(true);
    expect(code.eq(new RenderedBlockWidget('```\nx\n```', 'table'))).toBe(false);
  });
});

describe('switching the view mode', () => {
  it('removes every decoration in source mode and closes every toggle on the way back', () => {
    const mode = new Compartment();
    const parent = document.createElement('div');
    document.body.appendChild(parent);
    const doc = ':::toggle T\ncorps\n:::\n\n## Titre\n\nfin';
    const view = new EditorView({ state: EditorState.create({ doc, extensions: [markdownSupport(), mode.of(livePreview)] }), parent });
    open.push({ destroy: () => { view.destroy(); parent.remove(); } });
    parsedWhole(view);
    view.dispatch({ effects: flipToggle.of(0) });
    expect(isToggleOpen(view.state, 0)).toBe(true);
    view.dispatch({ effects: mode.reconfigure([]) });
    expect(view.contentDOM.querySelector('[class*="cm-lp-"]')).toBe(null);
    expect(isToggleClosed(view.state, 0)).toBe(false);
    view.dispatch({ effects: mode.reconfigure(livePreview) });
    expect(isToggleClosed(view.state, 0)).toBe(true);
    expect(view.contentDOM.querySelector('.cm-lp-h2')).not.toBe(null);
  });
});

describe('selected blocks', () => {
  it('marks the rendered blocks that a selection covers, and unmarks them when it goes', async () => {
    const view = mount('un\n\n```\nx\n```\n\ndeux\n\n| a |\n|---|\n\nfin');
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
    view.dispatch({ selection: { anchor: 0, head: view.state.doc.line(7).to } });
    await frame();
    const selected = () => [...view.contentDOM.querySelectorAll('.cm-lp-block')].map((b) => b.classList.contains('is-selected'));
    expect(selected()).toEqual([true, false]);
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    await frame();
    expect(selected()).toEqual([false, false]);
  });
});

describe('background parsing', () => {
  it('renders the end of a long note once the parser reaches it, without a caret move', () => {
    const filler = Array.from({ length: 400 }, (_, i) => `Ligne ${i} avec du **texte** ordinaire.`).join('\n');
    const view = mount(`${filler}\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\n## Fin\n\ntexte`, { parsed: false });
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    expect(syntaxTree(view.state).length).toBeLessThan(view.state.doc.length);
    const tableLine = view.state.doc.lines - 6;
    expect(visibleLines(view.state)[tableLine - 1]).toBe('| A | B |');
    forceParsing(view, view.state.doc.length, 10000);
    expect(ensureSyntaxTree(view.state, view.state.doc.length)).toBeTruthy();
    expect(visibleLines(view.state).slice(tableLine - 1, tableLine + 4)).toEqual(['<table>', '', 'Fin', '', 'texte']);
  });
});

describe('drawing', () => {
  // The same preview with every decoration given to the editor directly, as one set.
  const asOneSet = StateField.define({
    create: buildLivePreview,
    update: updateLivePreview,
    provide: (field) => [
      EditorView.decorations.from(field, (preview) => preview.deco),
      EditorView.atomicRanges.of((view) => view.state.field(field).atomic),
    ],
  });
  const TEXT = [
    '# Titre **gras**', '', 'Du *texte*, du `code`, [[Note|alias]], #tag et [un lien](https://x.fr) ![img](a.png).',
    '![sur deux', 'lignes](b.png) et ~~barré~~ H~2~O x^2^', '', '- [ ] tâche [[A]]', '- [x] faite', '- puce', '  - dedans',
    '', '1. un', '', '> cité **fort**', '> encore', '', '| a | b |', '|---|---|', '| 1 | 2 |', '', '```js', 'let a = 1;', '```',
    '', ':::toggle Plus #tag', 'caché', ':::', '', '---', '', 'fin',
  ].join('\n');

  function views() {
    const made = [livePreview, [toggleOpenState, asOneSet, selectedBlockMarker, renderedCodeClicks, selectionOpensToggles]].map((preview) => {
      const parent = document.createElement('div');
      document.body.appendChild(parent);
      const view = new EditorView({
        state: EditorState.create({ doc: TEXT, extensions: [markdownSupport(), EditorState.allowMultipleSelections.of(true), preview] }),
        parent,
      });
      ensureSyntaxTree(view.state, view.state.doc.length, 60_000);
      open.push({ destroy: () => { view.destroy(); parent.remove(); } });
      return view;
    });
    return made;
  }

  it('draws what one set of decorations given directly draws, as the text and carets change', () => {
    const [split, single] = views();
    const steps = [
      {},
      { selection: EditorSelection.cursor(TEXT.indexOf('Du *texte*')) },
      { changes: { from: 0, insert: 'Début ' } },
      { selection: EditorSelection.create([EditorSelection.cursor(TEXT.indexOf('| 1 |') + 6), EditorSelection.cursor(TEXT.indexOf('caché') + 6)]) },
      { changes: { from: TEXT.indexOf('- puce') + 6, insert: ' **encore**' } },
      { selection: EditorSelection.range(0, TEXT.length) },
      { changes: { from: TEXT.indexOf('lignes]'), to: TEXT.indexOf('lignes]') + 6 } },
    ];
    for (const [i, spec] of steps.entries()) {
      for (const view of [split, single]) {
        view.dispatch(spec);
        // On a loaded machine the parse after a change can stop at its time budget in one view only.
        forceParsing(view, view.state.doc.length, 60_000);
      }
      expect(split.contentDOM.innerHTML, `step ${i}`).toBe(single.contentDOM.innerHTML);
    }
    expect(split.contentDOM.querySelector('.cm-lp-block')).not.toBeNull();
  });
});
