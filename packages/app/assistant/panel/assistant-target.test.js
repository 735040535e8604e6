import { describe, expect, it } from 'vitest';
import { EditorSelection, EditorState } from '@codemirror/state';
import { frontMatterGuard } from '../../editor/front-matter/front-matter-guard.js';
import { createNote, getNoteContent, getNoteText } from '../../workspace/notes/store.js';
import { applyAssistantText, takeAssistantTarget, targetLabel } from './assistant-target.js';

// The live editor as the panel uses it: its state, transactions through the front-matter guard,
// each change passed on to the note's shared text as the binding does.
function editorOn(noteId, selection) {
  const ytext = getNoteText(noteId);
  let state = EditorState.create({ doc: ytext.toString(), selection, extensions: [frontMatterGuard] });
  return {
    get state() {
      return state;
    },
    dispatch(spec) {
      const tr = state.update(spec);
      tr.changes.iterChanges((fromA, toA, fromB, _toB, inserted) => {
        const at = fromB;
        if (toA > fromA) ytext.delete(at, toA - fromA);
        if (inserted.length) ytext.insert(at, inserted.toString());
      });
      state = tr.state;
    },
    focus() {},
  };
}

const PROPS = '---\nstatut: brouillon\n---\n';

describe('the target of the writing assistant', () => {
  it.each([
    ['a one-character selection', 'x', 'Sélection · 1 caractère'],
    ['a twelve-character selection', 'douze lettre', 'Sélection · 12 caractères'],
    ['an emoji counts as one character', '👍', 'Sélection · 1 caractère'],
  ])('labels %s', (_name, text, label) => {
    expect(targetLabel({ kind: 'selection', text })).toBe(label);
  });

  it('is the note body without its hidden property block, with or without an editor', () => {
    const noteId = createNote({ content: `${PROPS}Corps du texte` });
    for (const view of [null, editorOn(noteId, EditorSelection.cursor(PROPS.length))]) {
      const target = takeAssistantTarget(view, noteId);
      expect(target).toMatchObject({ kind: 'note', from: PROPS.length, text: 'Corps du texte' });
      expect(targetLabel(target)).toBe('Note entière');
    }
  });

  it('is the selected text when the editor has a selection', () => {
    const noteId = createNote({ content: 'Un deux trois' });
    const target = takeAssistantTarget(editorOn(noteId, EditorSelection.range(3, 7)), noteId);
    expect(target).toMatchObject({ kind: 'selection', from: 3, to: 7, text: 'deux' });
  });
});

describe('applying an answer', () => {
  const withEditor = (noteId, selection) => editorOn(noteId, selection);
  const withoutEditor = () => null;

  it.each([
    ['with the editor', withEditor],
    ['without an editor', withoutEditor],
  ])('"Remplacer la note" keeps the property block once and replaces the body only (%s)', (_name, make) => {
    const noteId = createNote({ content: `${PROPS}Ancien corps` });
    const view = make(noteId, EditorSelection.cursor(PROPS.length));
    const target = takeAssistantTarget(view, noteId);
    expect(applyAssistantText({ target, text: '  Nouveau corps\n', mode: 'replace', view, noteId })).toBe(true);
    expect(getNoteContent(noteId)).toBe(`${PROPS}Nouveau corps`);
  });

  it('puts the answer on a line of its own under a property block that ends the note', () => {
    const noteId = createNote({ content: '---\na: 1\n---' });
    const view = editorOn(noteId, EditorSelection.cursor(12));
    const target = takeAssistantTarget(view, noteId);
    expect(target.text).toBe('');
    applyAssistantText({ target, text: 'Texte', mode: 'replace', view, noteId });
    expect(getNoteContent(noteId)).toBe('---\na: 1\n---\nTexte');
    expect(view.state.selection.main.head).toBe(view.state.doc.length);
  });

  it('"Insérer en dessous" puts a blank line and the trimmed answer after the selection, the caret after it', () => {
    const noteId = createNote({ content: 'Un deux trois' });
    const view = editorOn(noteId, EditorSelection.range(3, 7));
    const target = takeAssistantTarget(view, noteId);
    applyAssistantText({ target, text: ' Réponse ', mode: 'below', view, noteId });
    expect(getNoteContent(noteId)).toBe('Un deux\n\nRéponse trois');
    expect(view.state.selection.main.head).toBe('Un deux\n\nRéponse'.length);
  });

  it('follows the selected text through edits made meanwhile, never overwriting other characters', () => {
    const noteId = createNote({ content: 'Un deux trois' });
    const target = takeAssistantTarget(editorOn(noteId, EditorSelection.range(3, 7)), noteId);
    const ytext = getNoteText(noteId);
    ytext.insert(0, 'Avant. ');
    ytext.insert(ytext.length, ' Après.');
    applyAssistantText({ target, text: 'DEUX', mode: 'replace', view: editorOn(noteId), noteId });
    expect(getNoteContent(noteId)).toBe('Avant. Un DEUX trois Après.');
  });

  it('inserts below instead when the selected text was deleted meanwhile', () => {
    const noteId = createNote({ content: 'Un deux trois' });
    const target = takeAssistantTarget(editorOn(noteId, EditorSelection.range(3, 7)), noteId);
    getNoteText(noteId).delete(2, 5);
    applyAssistantText({ target, text: 'DEUX', mode: 'replace', view: null, noteId });
    expect(getNoteContent(noteId)).toBe('Un\n\nDEUX trois');
  });

  it('clamps both ends to a note that became shorter than a target it could not anchor', () => {
    const noteId = createNote({ content: 'Un deux trois' });
    const target = { kind: 'selection', from: 3, to: 13, text: 'deux trois', follow: null };
    getNoteText(noteId).delete(5, 8);
    applyAssistantText({ target, text: 'X', mode: 'replace', view: null, noteId });
    expect(getNoteContent(noteId)).toBe('Un X');
  });

  it('does nothing for a blank answer or a note without text', () => {
    const noteId = createNote({ content: 'Texte' });
    const target = takeAssistantTarget(null, noteId);
    expect(applyAssistantText({ target, text: '  \n', mode: 'replace', view: null, noteId })).toBe(false);
    expect(applyAssistantText({ target, text: 'X', mode: 'replace', view: null, noteId: 'absente' })).toBe(false);
    expect(getNoteContent(noteId)).toBe('Texte');
  });
});
