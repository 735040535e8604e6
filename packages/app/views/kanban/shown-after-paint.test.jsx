// @vitest-environment jsdom
import { act, createElement as h } from 'react';
import { createRoot } from 'react-dom/client';
import { afterEach, describe, expect, it } from 'vitest';
import { nextPaint } from '../../platform/after-next-paint.js';
import { useShownAfterPaint } from './shown-after-paint.js';

globalThis.IS_REACT_ACT_ENVIRONMENT = true;

function Shown({ value }) {
  return h('output', null, String(useShownAfterPaint(value)));
}

let root;
let container;
afterEach(() => {
  act(() => root?.unmount());
  container?.remove();
  root = null;
});
const render = (value) => act(() => root.render(h(Shown, { value })));
const shown = () => container.querySelector('output')?.textContent;
const painted = () => act(nextPaint);

describe('a value shown after the next painted frame', () => {
  it('shows the first value at once and, after a burst of changes, only the last one in the frame after them', async () => {
    container = document.body.appendChild(document.createElement('div'));
    root = createRoot(container);
    render('a');
    expect(shown()).toBe('a');
    for (const value of ['b', 'c', 'd']) render(value);
    expect(shown()).toBe('a');
    await painted();
    expect(shown()).toBe('d');
  });
});
