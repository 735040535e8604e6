import { beforeEach, expect, it, vi } from 'vitest';
import * as scanning from './search-scan.js';
import { generateWorkspace } from './search-fixture.js';
import { searchNotesSoon } from './search.js';
import { listNotes } from '../notes/store.js';
import { clearWorkspace } from '../notes/test-fixture.js';

// Its functions keep their work; the calls are recorded.
vi.mock('./search-scan.js', { spy: true });

beforeEach(() => clearWorkspace());

// The slices run in timer tasks queued one after the other: a task queued after the first one
// runs between it and the second.
const afterFirstSlice = () => new Promise((resolve) => setTimeout(resolve, 0));

it('reads every waiting note\'s text before matching any, so that a search cut short by the next key leaves them read for it', async () => {
  generateWorkspace(600, { seed: 11, words: 300 });
  const first = searchNotesSoon('m');
  await afterFirstSlice();
  first.cancel();
  const second = await searchNotesSoon('mo').done;
  expect(second.length).toBeGreaterThan(0);
  const texts = vi.mocked(scanning.scanDocument).mock.invocationCallOrder;
  const matched = vi.mocked(scanning.TextScan.prototype.read).mock.invocationCallOrder;
  expect(texts).toHaveLength(listNotes().length);
  expect(matched.length).toBeGreaterThan(0);
  expect(Math.max(...texts)).toBeLessThan(Math.min(...matched));
});
