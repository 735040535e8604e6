// @vitest-environment jsdom
import { act, useRef } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { mountForTest } from './test-mount.js';
import { useFocusTrap } from './use-focus-trap.js';

function Modal({ name }) {
  const ref = useRef(null);
  useFocusTrap(ref);
  return (
    <div ref={ref} tabIndex={-1} data-name={name}>
      <button type="button">{`${name} 1`}</button>
      <button type="button">{`${name} 2`}</button>
    </div>
  );
}

const mounted = [];
afterEach(() => mounted.splice(0).forEach((m) => m.unmount()));

const open = (name) => {
  const m = mountForTest(<Modal name={name} />);
  mounted.push(m);
  return m;
};
const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent === label);
const focusedLabel = () => document.activeElement?.textContent || document.activeElement?.tagName;

describe('useFocusTrap with two modals open', () => {
  it('lets the one drawn on top, the later in the page, hold the focus, and the other take over after it closes', () => {
    // Opened last but placed first in the page, as a modal rendered before another one.
    const top = open('dessus');
    document.body.prepend(open('dessous').container);
    act(() => button('dessous 1').focus());
    expect(focusedLabel()).toBe('dessus 1');

    act(() => button('dessus 2').focus());
    const tab = new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true });
    act(() => button('dessus 2').dispatchEvent(tab));
    expect(focusedLabel()).toBe('dessus 1');

    top.unmount();
    act(() => document.body.focus());
    const next = new KeyboardEvent('keydown', { key: 'Tab', bubbles: true, cancelable: true });
    act(() => document.body.dispatchEvent(next));
    expect(focusedLabel()).toBe('dessous 1');
  });

  it('leaves the page alone once every trap is gone', () => {
    open('seul').unmount();
    const outside = document.createElement('button');
    outside.textContent = 'dehors';
    document.body.append(outside);
    act(() => outside.focus());
    expect(focusedLabel()).toBe('dehors');
    outside.remove();
  });
});
