// @vitest-environment jsdom
import { act, useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { generateWorkspace, referenceSearch } from '../../workspace/search-fixture.js';
import { addNote, clearWorkspace } from '../../workspace/test-fixture.js';
import { Sidebar } from '../Sidebar.jsx';
import { mountForTest } from '../../ui/test-mount.js';
import { resultsHeading } from './count-wording.js';
import { buildSidebarTree } from './tree-model.js';

vi.mock('./tree-model.js', { spy: true });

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
  it('shows no count while the index of a large workspace is being built, then the results', async () => {
    generateWorkspace(600, { words: 300 });
    const expected = referenceSearch('mo ti');
    mounted = mountForTest(<Harness initialQuery="mo ti" />);
    expect($('.sidebar-scroll section[aria-busy="true"]')).not.toBeNull();
    expect($('.sidebar-scroll .section-title')).toBeNull();
    await vi.waitFor(() => expect($('.sidebar-scroll .section-title')?.textContent).toBe(resultsHeading(expected.length)), { timeout: 60_000 });
    expect(shownTitles()).toEqual(expected.map((r) => r.note.title));
    expect($('[aria-busy="true"]')).toBeNull();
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
