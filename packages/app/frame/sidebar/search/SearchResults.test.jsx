// @vitest-environment jsdom
import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { generateWorkspace, referenceSearch } from '../../../workspace/search/search-fixture.js';
import { addNote, clearWorkspace } from '../../../workspace/notes/test-fixture.js';
import { Sidebar } from '../Sidebar.jsx';
import { mountForTest } from '../../../ui/test-mount.js';
import { resultsHeading } from '../count-wording.js';
import { buildSidebarTree } from '../tree/tree-model.js';
import { whenSearchIndexReady } from '../../../workspace/search/search.js';

vi.mock('../tree/tree-model.js', { spy: true });
vi.mock('../../../workspace/search/search.js', { spy: true });

let mounted;
beforeEach(() => clearWorkspace());
afterEach(() => mounted?.unmount());

function Harness({ initialQuery }) {
  const [query, setQuery] = useState(initialQuery);
  return <Sidebar activeNoteId={null} onOpenNote={() => {}} query={query} onQueryChange={setQuery} onOpenPalette={() => {}} />;
}

const $ = (selector) => document.querySelector(selector);
const shownTitles = () => [...document.querySelectorAll('.search-result .result-title')].map((el) => el.firstChild.textContent);

function type(text) {
  const input = $('.search-box input');
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  act(() => {
    setValue.call(input, text);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

describe('SearchResults', () => {
  it('shows the notes found while the index of a large workspace is being built, busy, then the index\'s results', async () => {
    generateWorkspace(600, { words: 300 });
    // Words and a number of titles: fewer results than the list holds, in an order that the
    // early scores need not give.
    const expected = referenceSearch('mo 12');
    expect(expected.length).toBeGreaterThan(3);
    expect(expected.length).toBeLessThan(50);
    // The index is not let catch up until the early results have been looked at (a second call
    // goes to the module's own function).
    let release;
    const caughtUp = new Promise((resolve) => {
      release = resolve;
    });
    vi.mocked(whenSearchIndexReady).mockImplementationOnce(() => caughtUp.then(() => whenSearchIndexReady()));
    mounted = mountForTest(<Harness initialQuery="mo 12" />);
    expect($('.sidebar-scroll section[aria-busy="true"]')).not.toBeNull();
    expect($('.sidebar-scroll .section-title')).toBeNull();
    await vi.waitFor(() => expect($('.sidebar-scroll .section-title')?.textContent).toBe(resultsHeading(expected.length)), { timeout: 60_000 });
    expect($('.sidebar-scroll section[aria-busy="true"]')).not.toBeNull();
    expect([...shownTitles()].sort()).toEqual(expected.map((r) => r.note.title).sort());
    release();
    await vi.waitFor(() => expect($('[aria-busy="true"]')).toBeNull(), { timeout: 60_000 });
    expect(shownTitles()).toEqual(expected.map((r) => r.note.title));
  });

  it('answers "#tag" filters alone at once, without waiting for the index', () => {
    generateWorkspace(600, { words: 300 });
    mounted = mountForTest(<Harness initialQuery="#idée" />);
    const expected = referenceSearch('#idée');
    expect($('.sidebar-scroll .section-title').textContent).toBe(resultsHeading(expected.length));
    expect(shownTitles()).toEqual(expected.map((r) => r.note.title));
  });

  it('does not build the hidden tree on keystrokes while a search shows', () => {
    for (let i = 0; i < 5; i += 1) addNote(`Réunion ${i}`, 'compte rendu');
    mounted = mountForTest(<Harness initialQuery="" />);
    vi.mocked(buildSidebarTree).mockClear();
    for (const text of ['r', 're', 'réu', 'réun', 'réuni', 'réunion']) type(text);
    expect(shownTitles()).toHaveLength(5);
    expect(buildSidebarTree).not.toHaveBeenCalled();
    type('');
    expect(buildSidebarTree).toHaveBeenCalledTimes(1);
    expect($('.tree-item.note[title="Réunion 0"]')).not.toBeNull();
  });
});
