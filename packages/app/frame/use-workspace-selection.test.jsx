// @vitest-environment jsdom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createNote, deleteNote, setNoteContent, touchNote, updateNote } from '../workspace/notes/store.js';
import { clearWorkspace } from '../workspace/notes/test-fixture.js';
import { mountForTest } from '../ui/test-mount.js';
import { useNoteExists, useTabDescriptors } from './use-workspace-selection.js';

let mounted;
let renders;
beforeEach(() => {
  clearWorkspace();
  renders = [];
});
afterEach(() => mounted?.unmount());

function TabsProbe({ tabs }) {
  const descriptors = useTabDescriptors(tabs);
  const exists = useNoteExists(tabs[0]);
  renders.push({ descriptors, exists });
  return null;
}

const last = () => renders[renders.length - 1];

describe('the frame’s narrow workspace subscriptions', () => {
  it('follow renames, icons and deletions of the tabs’ notes, and skip modification times, texts and other fields', () => {
    const a = createNote({ title: 'Alpha', content: 'texte' });
    const b = createNote({ title: 'Bêta' });
    mounted = mountForTest(<TabsProbe tabs={[a, null, b]} />);
    expect(last()).toEqual({
      exists: true,
      descriptors: [
        { noteId: a, title: 'Alpha', icon: undefined },
        { noteId: null, title: '', icon: undefined },
        { noteId: b, title: 'Bêta', icon: undefined },
      ],
    });
    for (const [change, rendersAgain, check] of [
      ['a modification time bump', false, () => touchNote(a)],
      ['a text change', false, () => setNoteContent(a, 'autre texte')],
      ['a pin, which bumps the time too', false, () => updateNote(b, { pinned: true })],
      ['a rename', true, () => updateNote(b, { title: 'Gamma' })],
      ['a new icon', true, () => updateNote(a, { icon: '🚀' })],
      ['a note elsewhere', false, () => createNote({ title: 'Ailleurs' })],
      ['the deletion of the first tab’s note', true, () => deleteNote(a)],
    ]) {
      const before = renders.length;
      act(() => check());
      expect(renders.length > before, change).toBe(rendersAgain);
    }
    expect(last()).toEqual({
      exists: false,
      descriptors: [
        { noteId: a, title: '', icon: undefined },
        { noteId: null, title: '', icon: undefined },
        { noteId: b, title: 'Gamma', icon: undefined },
      ],
    });
  });
});
