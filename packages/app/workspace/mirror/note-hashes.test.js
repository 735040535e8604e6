import { describe, expect, it } from 'vitest';
import * as Y from 'yjs';
import { contentsMap, workspaceDoc } from '../document/doc.js';
import { createNote, deleteNote, setNoteContent } from '../notes/notes.js';
import { contentHash } from './hash.js';
import { noteTextHash } from './note-hashes.js';
import { noteText } from './texts.js';

// What the hash must always be: the text's own, as the mirror compares it.
const fresh = (id) => contentHash(noteText(id));

describe("a note's text hash", () => {
  it('follows every change to the text, however it comes', () => {
    const a = createNote({ title: 'A', content: 'un\r\ndeux' });
    const b = createNote({ title: 'B', content: 'autre' });
    const changes = [
      ['an edit in the app', () => setNoteContent(a, 'un\ndeux trois')],
      ['an edit inside a transaction with another note', () => workspaceDoc.transact(() => {
        contentsMap.get(a).insert(0, '# ');
        contentsMap.get(b).delete(0, 2);
      })],
      ['an update from another device', () => {
        const remote = new Y.Doc();
        Y.applyUpdate(remote, Y.encodeStateAsUpdate(workspaceDoc));
        remote.getMap('contents').get(a).insert(0, 'distant ');
        Y.applyUpdate(workspaceDoc, Y.encodeStateAsUpdate(remote, Y.encodeStateVector(workspaceDoc)));
      }],
      ['the text replaced by another', () => contentsMap.set(b, new Y.Text('remplacé'))],
      ['the note deleted', () => deleteNote(b)],
    ];
    for (const [what, change] of changes) {
      expect([noteTextHash(a), noteTextHash(b)], `before ${what}`).toEqual([fresh(a), fresh(b)]);
      change();
      expect([noteTextHash(a), noteTextHash(b)], `after ${what}`).toEqual([fresh(a), fresh(b)]);
    }
  });
});
