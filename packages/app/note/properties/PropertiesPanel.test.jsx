// @vitest-environment jsdom
import { Profiler, act, createElement as h } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { addNote, clearWorkspace } from '../../workspace/notes/test-fixture.js';
import { deleteNote, getNote, getNoteContent, listNotes, notesMap, setNoteContent, transact } from '../../workspace/notes/store.js';
import { NotePropertiesPanel } from './PropertiesPanel.jsx';
import { propertyNameProblem } from './property-names.js';
import { writeFrontMatter } from './write-front-matter.js';

let mounted;
let onNavigate;
const $ = (selector) => document.querySelector(selector);
const $$ = (selector) => [...document.querySelectorAll(selector)];
const setValue = (input, text) => {
  const proto = input instanceof HTMLSelectElement ? HTMLSelectElement.prototype : HTMLInputElement.prototype;
  Object.getOwnPropertyDescriptor(proto, 'value').set.call(input, text);
};
const type = (input, text) =>
  act(() => {
    setValue(input, text);
    input.dispatchEvent(new Event(input instanceof HTMLSelectElement ? 'change' : 'input', { bubbles: true }));
  });
const leave = (input) => act(() => input.dispatchEvent(new FocusEvent('focusout', { bubbles: true })));
const press = (input, key) => act(() => input.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true })));
const click = (element) => act(() => element.click());
const rowKeys = () => $$('.props-row:not(.props-row-new) .props-key').map((input) => input.value);
const rowOf = (key) => $$('.props-row').find((row) => row.querySelector('.props-key')?.value === key);
const errorText = () => $('.props-error')?.textContent ?? null;

function show(content) {
  const id = addNote('Note', content);
  mounted = mountForTest(h(NotePropertiesPanel, { noteId: id, onNavigate }));
  return id;
}

function addProperty(name, type_ = 'text') {
  click($('.props-add'));
  type($('.props-row-new .props-key'), name);
  type($('.props-row-new select'), type_);
  press($('.props-row-new .props-key'), 'Enter');
}

beforeEach(() => {
  clearWorkspace();
  onNavigate = vi.fn();
});
afterEach(() => {
  mounted?.unmount();
  vi.useRealTimers();
});

describe('the properties panel', () => {
  it('adds a first text property as a block of three lines at the start of the note', () => {
    const id = show('Corps');
    expect($('.props-panel-seed .props-add').textContent).toBe(' Ajouter une propriété');
    addProperty('statut');
    expect(getNoteContent(id)).toBe('---\nstatut: ""\n---\nCorps');
    expect(rowKeys()).toEqual(['statut']);
    expect($('.props-row-new')).toBeNull();
  });

  it('gives each new type its value: text, number, today for a date, checkbox, list', () => {
    // Late on the day, local time: the date is the local one whatever the day of the run.
    vi.useFakeTimers({ toFake: ['Date'], now: new Date(2026, 2, 29, 23, 30) });
    const id = show('');
    for (const [name, kind] of [['a', 'text'], ['b', 'number'], ['c', 'date'], ['d', 'checkbox'], ['e', 'list']]) addProperty(name, kind);
    expect(getNoteContent(id)).toBe('---\na: ""\nb: 0\nc: 2026-03-29\nd: false\ne: []\n---\n');
    expect($$('.props-icon').map((icon) => icon.title)).toEqual(['Type : text', 'Type : number', 'Type : date', 'Type : checkbox', 'Type : list']);
  });

  it.each([
    ['without raw lines, the block goes', '---\nseul: 1\n---\nCorps', 'Corps'],
    ['with raw lines, only they stay', '---\nseul: 1\n- brut\n---\nCorps', '---\n- brut\n---\nCorps'],
  ])('removes the last property: %s', (_, before, after) => {
    const id = show(before);
    click(rowOf('seul').querySelector('.props-remove'));
    expect(getNoteContent(id)).toBe(after);
  });

  it('writes a flow list back as block items after an edit of another property', () => {
    const id = show('---\ntags: [a, b]\nx: 1\n---\n');
    const number = rowOf('x').querySelector('input[type=number]');
    type(number, '2');
    leave(number);
    expect(getNoteContent(id)).toBe('---\ntags:\n  - a\n  - b\nx: 2\n---\n');
  });

  it('keeps a hand-written double-quoted value as written when it rewrites the block', () => {
    const id = show('---\nchemin: "C:\\temp\\new"\nfait: false\n---\n');
    expect(rowOf('chemin').querySelector('input[type=text]').value).toBe('C:\\temp\\new');
    click(rowOf('fait').querySelector('input[type=checkbox]'));
    expect(getNoteContent(id)).toBe('---\nchemin: "C:\\temp\\new"\nfait: true\n---\n');
  });

  it('writes a cleared number as a key alone, then shows it as text', () => {
    const id = show('---\nn: 4\n---\n');
    const number = rowOf('n').querySelector('input[type=number]');
    type(number, '');
    leave(number);
    expect(getNoteContent(id)).toBe('---\nn:\n---\n');
    expect(rowOf('n').querySelector('.props-icon').title).toBe('Type : text');
  });

  it('renames on leaving the name field, and keeps the old name for a blank one with a message', () => {
    const id = show('---\navant: x\n---\n');
    const key = rowOf('avant').querySelector('.props-key');
    type(key, '  après ');
    leave(key);
    expect(getNoteContent(id)).toBe('---\naprès: x\n---\n');
    const renamed = rowOf('après').querySelector('.props-key');
    type(renamed, '   ');
    leave(renamed);
    expect(getNoteContent(id)).toBe('---\naprès: x\n---\n');
    expect(rowKeys()).toEqual(['après']);
    expect(errorText()).toBe('Le nom de la propriété ne peut pas être vide.');
  });

  it.each([
    ['a colon', 'a:b', 'Le nom de la propriété ne peut pas contenir « : ».'],
    ['a leading dash', '-x', 'Le nom de la propriété ne peut pas commencer par « - ».'],
    ['a leading hash', '#x', 'Le nom de la propriété ne peut pas commencer par « # ».'],
    ['a leading bracket', '[x', 'Le nom de la propriété ne peut pas commencer par « [ ».'],
    ['a leading brace', '{x', 'Le nom de la propriété ne peut pas commencer par « { ».'],
    ['another property', 'titre', 'Cette note a déjà une propriété « titre ».'],
    ['a raw line', 'meta', 'Cette note a déjà une propriété « meta ».'],
  ])('refuses a name with %s, for a new property and for a rename', (_, name, message) => {
    const before = '---\ntitre: T\nautre: 1\nmeta:\n  deep: 1\n---\n';
    const id = show(before);
    addProperty(name);
    expect(errorText()).toBe(message);
    expect($('.props-row-new')).not.toBeNull();
    click($('.props-row-new .props-remove'));
    const key = rowOf('autre').querySelector('.props-key');
    type(key, name);
    leave(key);
    expect(errorText()).toBe(message);
    expect(getNoteContent(id)).toBe(before);
  });

  it.each([
    ['an empty name, with Enter', '', (row) => press(row.querySelector('.props-key'), 'Enter')],
    ['spaces, with Enter', '   ', (row) => press(row.querySelector('.props-key'), 'Enter')],
    ['spaces, with the button', ' \u00a0 ', (row) => click(row.querySelector('.ghost-btn'))],
  ])('closes the new-property row without adding anything for %s', (_, name, submit) => {
    const before = '---\ntitre: T\n---\nCorps';
    const id = show(before);
    click($('.props-add'));
    type($('.props-row-new .props-key'), name);
    submit($('.props-row-new'));
    expect($('.props-row-new')).toBeNull();
    expect(errorText()).toBeNull();
    expect(getNoteContent(id)).toBe(before);
    expect(rowKeys()).toEqual(['titre']);
  });

  it.each([
    ['only a raw line', '---\n# commentaire\n---\nCorps', '---\n# commentaire\nstatut: ""\n---\nCorps'],
    ['no line at all', '---\n---\nCorps', '---\nstatut: ""\n---\nCorps'],
  ])('shows a block holding %s as the panel without rows', (_, before, after) => {
    const id = show(before);
    expect($('.props-panel-seed')).toBeNull();
    expect($('.props-head').textContent).toBe('Propriétés');
    expect(rowKeys()).toEqual([]);
    addProperty('statut');
    expect(getNoteContent(id)).toBe(after);
  });

  it('counts the properties while collapsed', () => {
    show('---\na: 1\nb: 2\nc: 3\n---\n');
    const head = $('.props-head');
    expect(head.getAttribute('aria-expanded')).toBe('true');
    expect($('.props-count')).toBeNull();
    click(head);
    expect(head.getAttribute('aria-expanded')).toBe('false');
    expect($('.props-count').textContent).toBe('3');
    expect($('.props-rows')).toBeNull();
  });

  it('follows the note text: rows change when the text changes elsewhere', () => {
    const id = show('Corps');
    act(() => setNoteContent(id, '---\nvenu: d’ailleurs\n---\nCorps'));
    expect(rowKeys()).toEqual(['venu']);
    act(() => setNoteContent(id, '---\nvenu: d’ailleurs\nautre: 2\n---\nCorps'));
    expect(rowKeys()).toEqual(['venu', 'autre']);
  });

  it('renders again only when the front matter changes, not on typing in the body', () => {
    const id = addNote('Note', '---\nvenu: oui\n---\nCorps');
    const onRender = vi.fn();
    mounted = mountForTest(h(Profiler, { id: 'panel', onRender }, h(NotePropertiesPanel, { noteId: id, onNavigate })));
    const renders = onRender.mock.calls.length;
    act(() => setNoteContent(id, '---\nvenu: oui\n---\nCorps et suite'));
    act(() => setNoteContent(id, '---\nvenu: oui\n---\nCorps et suite encore'));
    expect(onRender.mock.calls.length).toBe(renders);
    act(() => setNoteContent(id, '---\nvenu: oui\nautre: 2\n---\nCorps et suite encore'));
    expect(onRender.mock.calls.length).toBe(renders + 1);
    expect(rowKeys()).toEqual(['venu', 'autre']);
  });

  it('writes nothing for a note without text', () => {
    const id = addNote('Partie', 'x');
    deleteNote(id);
    writeFrontMatter(id, [{ kind: 'prop', prop: { key: 'a', value: 1 } }]);
    expect(getNote(id)).toBeNull();
    expect(getNoteContent(id)).toBe('');
  });
});

describe('the list editor', () => {
  const listInput = (key) => rowOf(key).querySelector('.props-list input');
  const suggestions = (key) =>
    [...(key ? rowOf(key) : document).querySelectorAll('.props-suggest [role=option]')].map((option) => option.textContent.trim());

  beforeEach(() => {
    addNote('Réunion de lundi', '', { updatedAt: 1 });
    addNote('reunion budget', '', { updatedAt: 2 });
    addNote('Archivée réunion', '', { updatedAt: 3, archived: true });
  });

  it('suggests notes after three letters for a list named for links, folding accents and case', () => {
    show('---\nLiens: []\ncouleurs: []\n---\n');
    type(listInput('Liens'), 're');
    expect(suggestions('Liens')).toEqual([]);
    type(listInput('Liens'), 'réu');
    expect(suggestions('Liens')).toEqual(['reunion budget', 'Réunion de lundi']);
    type(listInput('couleurs'), 'réu');
    expect(suggestions('couleurs')).toEqual([]);
    type(listInput('couleurs'), '[[réu');
    expect(suggestions('couleurs')).toEqual(['reunion budget', 'Réunion de lundi']);
  });

  it('picks a suggestion with the arrow keys and Enter, and follows a link chip to its note', () => {
    const id = show('---\nliens: []\n---\n');
    type(listInput('liens'), 'réu');
    press(listInput('liens'), 'ArrowDown');
    expect($('.props-suggest .selected').textContent.trim()).toBe('Réunion de lundi');
    press(listInput('liens'), 'Enter');
    expect(getNoteContent(id)).toBe('---\nliens:\n  - "[[Réunion de lundi]]"\n---\n');
    const chip = $('.props-chip.link a');
    expect(chip.textContent).toBe('Réunion de lundi');
    click(chip);
    expect(onNavigate).toHaveBeenCalledWith(listNotes().find((note) => note.title === 'Réunion de lundi').id);
  });

  it('adds typed text with Enter or on leaving, removes with a chip button or Backspace, and Escape closes suggestions', () => {
    const id = show('---\ntags: [a]\n---\n');
    type(listInput('tags'), ' b ');
    press(listInput('tags'), 'Enter');
    type(listInput('tags'), 'c');
    leave(listInput('tags'));
    expect(getNoteContent(id)).toBe('---\ntags:\n  - a\n  - b\n  - c\n---\n');
    click(rowOf('tags').querySelector('[aria-label="Retirer a"]'));
    press(listInput('tags'), 'Backspace');
    expect(getNoteContent(id)).toBe('---\ntags:\n  - b\n---\n');
    type(listInput('tags'), '[[réu');
    expect(suggestions()).toHaveLength(2);
    press(listInput('tags'), 'Escape');
    expect(suggestions()).toEqual([]);
  });
});

describe('propertyNameProblem', () => {
  const entries = [{ kind: 'prop', prop: { key: 'titre', value: 'x' } }, { kind: 'raw', line: '- brut' }];
  it.each([
    ['titre', 0, null],
    ['ok', -1, null],
    ["l'été", -1, null],
    ['a b', -1, null],
    ['x#', -1, null],
    ['\u00a0', -1, 'Le nom de la propriété ne peut pas être vide.'],
    ['a\u2028b', -1, 'Le nom de la propriété doit tenir sur une ligne.'],
  ])('%j (own index %i) gives %j', (name, own, problem) => {
    expect(propertyNameProblem(name, entries, own)).toBe(problem);
  });
});

// The record of a note is read, never trusted: a title that is no string still lists.
it('suggests nothing from a note record whose title is no string', () => {
  const id = addNote('x');
  transact(() => notesMap.get(id).set('title', 42));
  mounted = mountForTest(h(NotePropertiesPanel, { noteId: addNote('n', '---\nliens: []\n---\n'), onNavigate }));
  type(rowOf('liens').querySelector('.props-list input'), '[[x');
  expect($$('.props-suggest [role=option]')).toHaveLength(0);
});

describe('rows from long notes', () => {
  it.each([
    ['a block closed by "..." before a long body', `---\na: 1\n...\n${'x\n'.repeat(1000)}---\nb: 2\n`, ['a']],
    ['a block closed on the last line without line break', '---\na: 1\n---', ['a']],
    ['a closing line with trailing blanks', '---\na: 1\n---  \nCorps', ['a']],
    ['no closing line', '---\na: 1\n', []],
    ['a first line with a carriage return', '---\r\na: 1\r\n---\r\n', []],
  ])('reads the rows of %s as the parser does', (_, text, keys) => {
    show(text);
    expect(rowKeys()).toEqual(keys);
  });
});
