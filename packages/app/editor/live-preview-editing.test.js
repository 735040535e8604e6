// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { CompletionContext } from '@codemirror/autocomplete';
import { ensureSyntaxTree } from '@codemirror/language';
import { cursorCharLeft } from '@codemirror/commands';
import { EditorSelection } from '@codemirror/state';
import { runScopeHandlers } from '@codemirror/view';
import { boundEditor, destroyBoundEditors } from './note-editor.fixture.js';
import { isToggleOpen } from './live-preview/index.js';
import { slashCompletions } from './slash-menu/slash-completions.js';
import { toggleWrap } from './toggle-wrap.js';

afterEach(destroyBoundEditors);

/** A live-mode editor with the note editor's own extensions, holding `content` with the caret at its end. */
function liveEditor(content) {
  const { view } = boundEditor(content, { caret: content.length });
  ensureSyntaxTree(view.state, view.state.doc.length, 10_000);
  // The state keeps the tree it was made with until a transaction takes the finished parse.
  view.dispatch({});
  return view;
}

/** Types `text` over the selection, as the keyboard does. */
function type(view, text) {
  view.dispatch(view.state.update(view.state.replaceSelection(text), { userEvent: 'input.type' }));
}

/** Presses `key` in the editor, through its key bindings. */
function press(view, key, modifiers = {}) {
  runScopeHandlers(view, new KeyboardEvent('keydown', { key, ...modifiers }), 'editor');
}

const lineTexts = (view) => Array.from(view.contentDOM.querySelectorAll('.cm-line'), (line) => line.textContent);

describe('the caret placed on a line whose syntax is hidden', () => {
  // The positions are those the browser gives for the click or the key on the hidden line.
  it.each([
    ['a click right of a link', 'Voir [lien](https://exemple.fr)', 12, 'Voir [lien](https://exemple.fr) et encore'],
    ['a click right of bold text', 'Un **gras**', 9, 'Un **gras** et encore'],
    ['a click right of inline code', 'Code `x`', 7, 'Code `x` et encore'],
    ['a click right of struck text', '~~barré~~', 7, '~~barré~~ et encore'],
    ['a click between the hidden pieces of a link', 'Voir [lien](https://exemple.fr) fin', 30, 'Voir [lien](https://exemple.fr) et encore fin'],
  ])('lands after the construct for %s', (_case, line, pos, typed) => {
    const view = liveEditor(`${line}\n\nbas`);
    view.dispatch({ selection: EditorSelection.cursor(pos), userEvent: 'select.pointer' });
    type(view, ' et encore');
    expect(view.state.doc.line(1).text).toBe(typed);
  });

  it.each([
    ['a link', '[lien](http://x.fr)', [0, 2], 7, '[lien](http://x.fr)X'],
    ['an aliased wikilink', '[[Réunion|la réunion]]', [10, 12], 21, '[[Réunion|la réunion]]X'],
    ['bold text', 'Un **gras**', [0, 2], 9, 'Un **gras**X'],
    // The selection already reaches the line end; End then gives the end of the shown text.
    ['a wikilink ending the line', 'étoile [[Projet jardin|le jardin]]', [5, 34], 32, 'étoile [[Projet jardin|le jardin]]X'],
  ])('lands at the line end when End follows a selection on %s', (_case, line, [anchor, head], pos, typed) => {
    const view = liveEditor(`${line}\n\nbas`);
    view.dispatch({ selection: EditorSelection.range(anchor, head) });
    view.dispatch({ selection: EditorSelection.cursor(pos), userEvent: 'select' });
    type(view, 'X');
    expect(view.state.doc.line(1).text).toBe(typed);
  });

  it.each([
    ['a heading', '## Titre', '## XTitre'],
    ['a quote', '> cité', '> Xcité'],
  ])('types into %s after Home on its line, not before its hidden marks', (_case, line, typed) => {
    const view = liveEditor(`intro\n\n${line}\n\nbas`);
    const start = view.state.doc.line(3).from;
    view.dispatch({ selection: EditorSelection.range(view.state.doc.length, start + line.length - 1) });
    view.dispatch({ selection: EditorSelection.cursor(start), userEvent: 'select' });
    type(view, 'X');
    expect(view.state.doc.line(3).text).toBe(typed);
  });

  // Offsets from the start of the last line, as the browser gives them for a click or an arrow on the hidden line.
  it.each([
    ['a task, entering its start', '- [ ] tâche', 0, '- [ ] Xtâche'],
    ['a task, clicked right of its box', '- [ ] tâche', 5, '- [ ] Xtâche'],
    ['a done task, clicked right of its box', '- [x] fait', 5, '- [x] Xfait'],
    ['a bullet, entering its start', '- puce', 0, '- Xpuce'],
    ['a bullet, clicked right of its dot', '- puce', 1, '- Xpuce'],
    ['a numbered task, clicked left of its box', '1. [ ] numéroté', 3, '1. [ ] Xnuméroté'],
    ['a numbered task, clicked left of its number', '1. [ ] numéroté', 0, 'X1. [ ] numéroté'],
    ['a task in a quote', '> - [ ] cité', 0, '> - [ ] Xcité'],
    ['a nested task, clicked right of its box', '- a\n  - [ ] sous', 7, '  - [ ] Xsous'],
  ])('types into the text of %s, not into its hidden marks', (_case, lines, offset, typed) => {
    const view = liveEditor(`intro\n\n${lines}\n\nbas`);
    const line = view.state.doc.line(3 + lines.split('\n').length - 1);
    view.dispatch({ selection: EditorSelection.cursor(line.from + offset), userEvent: 'select.pointer' });
    type(view, 'X');
    expect(view.state.doc.lineAt(view.state.selection.main.head).text).toBe(typed);
  });

  it('steps over a task box and the space after it on the caret line', () => {
    const view = liveEditor('- [ ] tâche\n\nbas');
    view.dispatch({ selection: EditorSelection.cursor(6) });
    cursorCharLeft(view);
    type(view, 'X');
    expect(view.state.doc.line(1).text).toBe('- X[ ] tâche');
  });

  it.each([
    ['a heading', '## Titre', '## X'],
    ['a quote', '> cité', '> X'],
    ['a task', '- [ ] tâche', '- [ ] X'],
    ['a bullet', '- puce', '- X'],
    ['a task in a quote', '> - [x] fait', '> - [x] X'],
  ])('stops Shift+Home from the end of %s at its text, so typing keeps its marks', (_case, line, typed) => {
    const view = liveEditor(`intro\n\n${line}\n\nbas`);
    view.dispatch({ selection: EditorSelection.cursor(view.state.doc.line(3).to) });
    press(view, 'Home', { shiftKey: true });
    type(view, 'X');
    expect(view.state.doc.line(3).text).toBe(typed);
  });

  it('stops Shift+Home at the text of a hidden heading that a selection from below reached', () => {
    const view = liveEditor('intro\n\n## Titre\n\nbas');
    view.dispatch({ selection: EditorSelection.range(view.state.doc.length, view.state.doc.line(3).from + 5) });
    press(view, 'Home', { shiftKey: true });
    type(view, 'X');
    expect(view.state.doc.toString()).toBe('intro\n\n## X');
  });

  it('goes on after the bold, not inside it, when a word is made bold and End pressed', () => {
    const view = liveEditor('un mot\n\nbas');
    view.dispatch({ selection: EditorSelection.range(3, 6) });
    toggleWrap(view, '**');
    expect(view.state.doc.line(1).text).toBe('un **mot**');
    // End on the hidden line: the browser gives the end of the visible word.
    view.dispatch({ selection: EditorSelection.cursor(8), userEvent: 'select' });
    type(view, ' puis');
    view.dispatch(view.state.update(view.state.replaceSelection('\n'), { userEvent: 'input' }));
    expect(view.state.doc.toString()).toBe('un **mot** puis\n\n\nbas');
  });

  it.each([
    ['steps back over the closing markup of a link', 'Voir [lien](https://exemple.fr)', 0, 31, 30, 10],
    ['steps forward over the closing markup of a wikilink', 'a [[Réunion|la réunion]] b', 0, 22, 23, 24],
    ['steps back over the hidden target of a wikilink', '[[Réunion|la réunion]] b', 24, 10, 9, 0],
  ])('keeps a selection moving by keys: it %s', (_case, line, anchor, from, to, expected) => {
    const view = liveEditor(`${line}\n\nbas`);
    view.dispatch({ selection: EditorSelection.range(anchor, from) });
    view.dispatch({ selection: EditorSelection.range(anchor, to), userEvent: 'select' });
    expect(view.state.selection.main.head).toBe(expected);
  });

  it('leaves a line that shows its syntax alone', () => {
    const view = liveEditor('Voir [lien](https://exemple.fr)\n\nbas');
    view.dispatch({ selection: EditorSelection.cursor(2) });
    view.dispatch({ selection: EditorSelection.cursor(12), userEvent: 'select.pointer' });
    expect(view.state.selection.main.head).toBe(12);
  });
});

/** Applies the slash command `label` typed at the end of the note. */
function runSlashCommand(view, label) {
  type(view, `/${label.toLowerCase()}`);
  const result = slashCompletions(new CompletionContext(view.state, view.state.selection.main.head, false));
  const option = result.options.find((o) => o.label === label);
  option.apply(view, option, result.from, result.to);
  ensureSyntaxTree(view.state, view.state.doc.length, 10_000);
}

describe('a selection inside what the live preview draws in place of text', () => {
  it('shows the source of an image whose placeholder is selected, and typing replaces it', () => {
    const view = liveEditor('intro\n\n');
    runSlashCommand(view, 'Image');
    expect(view.contentDOM.querySelector('.cm-lp-image')).toBe(null);
    expect(lineTexts(view)[2]).toBe('![description](chemin-ou-url)');
    type(view, 'chat');
    expect(view.state.doc.toString()).toBe('intro\n\n![chat](chemin-ou-url)');
  });

  it('shows the source of a table whose first heading is selected', () => {
    const view = liveEditor('intro\n\n');
    runSlashCommand(view, 'Tableau');
    expect(view.contentDOM.querySelector('.cm-lp-table')).toBe(null);
    expect(lineTexts(view).slice(2, 5)).toEqual(['| Colonne 1 | Colonne 2 |', '| --- | --- |', '|  |  |']);
  });

  it.each([
    ['inside the hidden address of a link', 'Voir [lien](https://exemple.fr)', 20, 27],
    ['inside the hidden target of an aliased wikilink', 'Voir [[Réunion|la réunion]]', 7, 14],
  ])('shows the source of a line where a selection found by search ends %s', (_case, line, from, to) => {
    const view = liveEditor(`${line}\n\nbas`);
    view.dispatch({ selection: EditorSelection.range(from, to), userEvent: 'select.search' });
    expect(lineTexts(view)[0]).toBe(line);
  });

  it('keeps a table rendered under a selection that covers it whole', () => {
    const view = liveEditor('avant\n\n| A | B |\n|---|---|\n| 1 | 2 |\n\napres');
    view.dispatch({ selection: EditorSelection.range(2, view.state.doc.length - 2) });
    expect(view.contentDOM.querySelector('.cm-lp-table')).not.toBe(null);
  });

  it('draws a table with its tool bar in the update that renders it, before the editor measures', () => {
    const view = liveEditor('| A | B |\n|---|---|\n| 1 | 2 |\n\napres');
    view.dispatch({ selection: { anchor: 2 } });
    expect(view.contentDOM.querySelector('.cm-lp-table')).toBe(null);
    view.dispatch({ selection: { anchor: view.state.doc.length } });
    const buttons = view.contentDOM.querySelectorAll('.cm-lp-table > .cm-lp-table-tools:first-child > .cm-lp-table-btn');
    expect(Array.from(buttons, (button) => button.textContent)).toEqual(['Copier', 'Modifier']);
  });
});

describe('a selection reaching into a closed toggle', () => {
  const NOTE = 'intro\n\n:::toggle Titre\nle trésor\n:::\n\nfin';
  const HEAD = 7;

  it.each([
    ['ends in its body', NOTE.length, NOTE.indexOf('trésor'), true],
    ['starts in its body', NOTE.indexOf('trésor'), NOTE.length, true],
    ['starts at its first body line', NOTE.indexOf('le trésor'), 2, true],
    ['covers it whole', 2, NOTE.length, false],
    ['ends at the end of its closing line', 2, NOTE.indexOf(':::\n') + 3, false],
  ])('opens it when the selection %s, so that what is typed over shows', (_case, anchor, head, opens) => {
    const view = liveEditor(NOTE);
    view.dispatch({ selection: EditorSelection.range(anchor, head), userEvent: 'select' });
    expect(isToggleOpen(view.state, HEAD)).toBe(opens);
    expect(lineTexts(view).includes('le trésor')).toBe(opens);
  });
});
