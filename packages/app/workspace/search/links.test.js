import * as Y from 'yjs';
import { beforeEach, describe, expect, it } from 'vitest';
import { contentsMap, deleteNote, deleteSelection, getNoteText, notesMap, setNoteContent, transact, updateNote } from '../notes/store.js';
import { findBacklinks, linkGraph, outgoingLinks } from './links.js';
import { addNote, clearWorkspace } from '../notes/test-fixture.js';

beforeEach(() => clearWorkspace());

const asObject = (map) => Object.fromEntries([...map].map(([id, set]) => [id, [...set]]));

describe('outgoingLinks', () => {
  it('resolves targets by trimmed, lower-cased title, accents kept, each target once', () => {
    const reunion = addNote('Réunion');
    const source = addNote('Source', '[[Réunion]] [[ réunion ]] [[RÉUNION|alias]] [[Reunion]] [[Absente]]');
    expect(asObject(outgoingLinks())).toEqual({ [reunion]: [], [source]: [reunion] });
  });

  it('ignores links to the note itself and links inside code', () => {
    const a = addNote('A', '[[A]] `[[B]]` ```\n[[B]]\n```');
    const b = addNote('B');
    expect(asObject(outgoingLinks())).toEqual({ [a]: [], [b]: [] });
  });

  it('gives a shared title to the last note in map order, and includes archived notes', () => {
    const first = addNote('Plan');
    const last = addNote('plan ');
    const archived = addNote('Vieux', '[[Plan]]', { archived: true });
    expect(outgoingLinks().get(archived)).toEqual(new Set([last]));
    expect(outgoingLinks().get(first)).toEqual(new Set());
  });
});

describe('findBacklinks', () => {
  it('lists the other non-archived notes that name the title, newest first, with a snippet', () => {
    const target = addNote('Réunion', '[[Réunion]]');
    addNote('Ancienne', 'voir [[réunion]] demain', { updatedAt: 1 });
    addNote('Récente', 'avant\n\n[[Réunion|la réunion]]  après', { updatedAt: 3 });
    addNote('Espacée', 'lien [[ Réunion ]]', { updatedAt: 2 });
    addNote('Archivée', '[[Réunion]]', { updatedAt: 9, archived: true });
    addNote('Sans accent', '[[Reunion]]', { updatedAt: 9 });
    addNote('Code', '`[[Réunion]]`', { updatedAt: 9 });
    const backlinks = findBacklinks(target, 'Réunion');
    expect(backlinks.map((b) => [b.note.title, b.snippet])).toEqual([
      ['Récente', 'avant [[Réunion|la réunion]] après'],
      // The needle has no blank after "[[": the plain excerpt stands in.
      ['Espacée', 'lien Réunion'],
      ['Ancienne', 'voir [[réunion]] demain'],
    ]);
    expect(backlinks[0].note).toMatchObject({ id: expect.any(String), updatedAt: 3, archived: false });
  });

  it('keeps map order among equal times and gives every note of a shared title the link', () => {
    const one = addNote('Plan');
    const two = addNote('Plan');
    addNote('x', '[[Plan]]', { updatedAt: 5 });
    addNote('y', '[[plan]]', { updatedAt: 5 });
    expect(findBacklinks(one, 'Plan').map((b) => b.note.title)).toEqual(['x', 'y']);
    expect(findBacklinks(two, 'Plan').map((b) => b.note.title)).toEqual(['x', 'y']);
  });

  it('follows edits of the linking notes', () => {
    const target = addNote('Cible');
    const source = addNote('Source', 'rien');
    expect(findBacklinks(target, 'Cible')).toEqual([]);
    getNoteText(source).insert(0, '[[Cible]] ');
    expect(findBacklinks(target, 'Cible').map((b) => b.note.id)).toEqual([source]);
    setNoteContent(source, 'plus rien');
    expect(findBacklinks(target, 'Cible')).toEqual([]);
  });

  it.each([
    ['deleted', (id) => deleteNote(id)],
    ['deleted with a selection', (id) => deleteSelection({ noteIds: [id] })],
    ['deleted on another device, its text kept', (id) => transact(() => notesMap.delete(id))],
    ['archived', (id) => updateNote(id, { archived: true })],
  ])('leaves out a linking note once it is %s, after a first call filled the cache', (_case, change) => {
    const target = addNote('Cible');
    const kept = addNote('Reste', '[[Cible]]', { updatedAt: 1 });
    const gone = addNote('Partante', '[[Cible]]', { updatedAt: 2 });
    expect(findBacklinks(target, 'Cible').map((b) => b.note.id)).toEqual([gone, kept]);
    change(gone);
    expect(findBacklinks(target, 'Cible').map((b) => b.note.id)).toEqual([kept]);
  });

  it('does not bring a deleted note back when a note of the same id returns with another text', () => {
    const target = addNote('Cible');
    const source = addNote('Source', '[[Cible]]');
    expect(findBacklinks(target, 'Cible')).toHaveLength(1);
    const record = notesMap.get(source).clone();
    deleteNote(source);
    transact(() => {
      notesMap.set(source, record);
      contentsMap.set(source, new Y.Text('sans lien'));
    });
    expect(findBacklinks(target, 'Cible')).toEqual([]);
  });

  it('reads the current text inside a transaction', () => {
    const target = addNote('Cible');
    const source = addNote('Source', 'rien');
    expect(findBacklinks(target, 'Cible')).toEqual([]);
    transact(() => {
      getNoteText(source).insert(0, '[[Cible]] ');
      expect(findBacklinks(target, 'Cible')).toHaveLength(1);
    });
  });
});

describe('linkGraph', () => {
  it('links non-archived notes and counts incoming edges plus every outgoing link', () => {
    const a = addNote('A', '[[B]] [[Archivée]] [[Nulle part]]');
    const b = addNote('B', '[[A]] [[B]]');
    const arch = addNote('Archivée', '[[A]] [[B]]', { archived: true });
    const c = addNote('C');
    const graph = linkGraph();
    expect(graph.edges).toEqual([{ source: a, target: b }, { source: b, target: a }]);
    expect(graph.nodes).toEqual([
      { id: a, title: 'A', links: 3 },
      { id: b, title: 'B', links: 2 },
      { id: c, title: 'C', links: 0 },
    ]);
    expect(graph.nodes.some((n) => n.id === arch)).toBe(false);
  });

  it('points a shared title at the later note and follows renames', () => {
    const first = addNote('Plan');
    const later = addNote('Plan');
    const source = addNote('S', '[[Plan]]');
    expect(linkGraph().edges).toEqual([{ source, target: later }]);
    updateNote(later, { title: 'Autre' });
    expect(linkGraph().edges).toEqual([{ source, target: first }]);
  });
});
