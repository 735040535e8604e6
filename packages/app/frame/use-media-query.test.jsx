// @vitest-environment jsdom
import { act, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useMediaQuery } from './use-media-query.js';
import { mountForTest } from '../ui/test-mount.js';

/** A matchMedia stand-in whose answers the test sets; lists record their listeners. */
function fakeMatchMedia(initial) {
  const answers = { ...initial };
  const lists = [];
  window.matchMedia = vi.fn((query) => {
    const listeners = new Set();
    const list = {
      get matches() {
        return Boolean(answers[query]);
      },
      addEventListener: (_, fn) => listeners.add(fn),
      removeEventListener: (_, fn) => listeners.delete(fn),
      listeners,
      query,
    };
    lists.push(list);
    return list;
  });
  return {
    lists,
    set(query, value) {
      answers[query] = value;
      for (const list of lists.filter((l) => l.query === query)) for (const fn of list.listeners) fn();
    },
  };
}

let mounted;
afterEach(() => mounted?.unmount());

function Probe({ query }) {
  return <span id="probe">{String(useMediaQuery(query))}</span>;
}
const value = () => document.getElementById('probe').textContent;

describe('useMediaQuery', () => {
  it('starts from the narrow-screen query, follows its changes and stops listening on unmount', () => {
    const media = fakeMatchMedia({ '(max-width: 768px)': true });
    mounted = mountForTest(<Probe />);
    expect(value()).toBe('true');
    act(() => media.set('(max-width: 768px)', false));
    expect(value()).toBe('false');
    mounted.unmount();
    expect(media.lists.every((l) => l.listeners.size === 0)).toBe(true);
  });

  it('reads the value again when the query text changes', () => {
    fakeMatchMedia({ '(max-width: 768px)': false, '(max-width: 900px)': true });
    let setQuery;
    function Switcher() {
      const [query, set] = useState('(max-width: 768px)');
      setQuery = set;
      return <Probe query={query} />;
    }
    mounted = mountForTest(<Switcher />);
    expect(value()).toBe('false');
    act(() => setQuery('(max-width: 900px)'));
    expect(value()).toBe('true');
  });
});
