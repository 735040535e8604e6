// @vitest-environment jsdom
import { act, createElement as h, useRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { FIRST_CARDS, MORE_CARDS, useShownCards } from './shown-cards.js';

/** A list of `length` items showing what the hook puts in the page, with its end marker. */
function List({ length }) {
  const list = useRef(null);
  const { count, endRef } = useShownCards(length, list);
  return h('div', { ref: list }, [
    ...Array.from({ length: count }, (_, i) => h('p', { key: i }, i)),
    endRef ? h('i', { key: 'end', ref: endRef }) : null,
  ]);
}

let mounted;
afterEach(() => {
  mounted?.unmount();
  mounted = null;
  vi.unstubAllGlobals();
});
const shown = () => document.querySelectorAll('p').length;

/** Stubs the observer; the list it returns holds every observer made, each with its callback. */
function stubObservers() {
  const observers = [];
  vi.stubGlobal(
    'IntersectionObserver',
    class {
      constructor(callback) {
        this.callback = callback;
        observers.push(this);
      }
      observe() {}
      disconnect() {
        this.gone = true;
      }
    },
  );
  return observers;
}

describe('the cards of a column in the page', () => {
  it.each([
    [0, 0],
    [FIRST_CARDS, FIRST_CARDS],
    [FIRST_CARDS + 1, FIRST_CARDS],
    [500, FIRST_CARDS],
  ])('of %i cards, puts %i in the page first', (length, first) => {
    vi.stubGlobal('IntersectionObserver', class { observe() {} disconnect() {} });
    mounted = mountForTest(h(List, { length }));
    expect(shown()).toBe(first);
  });

  it('brings more each time the end comes near the view, until all are in', () => {
    const observers = stubObservers();
    // The last step brings fewer than MORE_CARDS: only the ones left.
    const length = FIRST_CARDS + 2 * MORE_CARDS + Math.ceil(MORE_CARDS / 2);
    mounted = mountForTest(h(List, { length }));
    const near = () => act(() => observers.filter((o) => !o.gone).at(-1).callback([{ isIntersecting: true }]));
    near();
    expect(shown()).toBe(FIRST_CARDS + MORE_CARDS);
    near();
    expect(shown()).toBe(FIRST_CARDS + 2 * MORE_CARDS);
    near();
    expect(shown()).toBe(length);
    expect(document.querySelector('i')).toBeNull();
  });

  it.each([
    // The first card at y=100, the end at y=700 after 12 cards: 50px a card. 300px of room: 6 fill
    // it, one more passes its edge.
    [700, 1000, 12 + 7],
    // Far above it (a tall column, a far jump): all the room at once, 950px.
    [700, 1650, 12 + 20],
    // Nothing measured: the fixed step.
    [undefined, undefined, 12 + MORE_CARDS],
  ])('with the end at y=%s and the margin ending at y=%s, has %i cards', (endTop, marginBottom, expected) => {
    const observers = stubObservers();
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({ top: 100, bottom: 150, left: 0, right: 0, width: 0, height: 50 });
    mounted = mountForTest(h(List, { length: 500 }));
    const measured = endTop === undefined ? {} : { boundingClientRect: { top: endTop }, rootBounds: { bottom: marginBottom } };
    act(() => observers.at(-1).callback([{ isIntersecting: true, ...measured }]));
    expect(shown()).toBe(expected);
    vi.restoreAllMocks();
  });

  it('puts every card in at once where the browser has no observer', () => {
    vi.stubGlobal('IntersectionObserver', undefined);
    mounted = mountForTest(h(List, { length: 120 }));
    expect(shown()).toBe(120);
  });
});
