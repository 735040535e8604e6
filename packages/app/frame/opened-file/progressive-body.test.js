// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { SLICE_LENGTH, TEXT_BLOCK_CLASS, TEXT_BLOCK_LENGTH, cutLongText, moveInSlices, showProgressively } from './progressive-body.js';

const fragmentOf = (html) => {
  const template = document.createElement('template');
  template.innerHTML = html;
  return template.content;
};

describe('cutLongText', () => {
  it('cuts a text longer than a block into blocks, never inside a character, leaving short text alone', () => {
    const long = `${'W'.repeat(TEXT_BLOCK_LENGTH - 1)}😀${'W'.repeat(TEXT_BLOCK_LENGTH + 10)}`;
    const root = fragmentOf(`<p>court</p><p><a href="#">${long}</a></p>`);
    cutLongText(root);
    const blocks = [...root.querySelectorAll(`a > .${TEXT_BLOCK_CLASS}`)].map((block) => block.textContent);
    expect(blocks.join('')).toBe(long);
    expect(blocks.map((text) => text.length)).toEqual([TEXT_BLOCK_LENGTH - 1, TEXT_BLOCK_LENGTH, 12]);
    expect(root.querySelector('p').innerHTML).toBe('court');
  });
});

describe('moveInSlices', () => {
  it.each([
    ['many short paragraphs', Array.from({ length: 300 }, (_, i) => `<p>Paragraphe ${i} ${'x'.repeat(40)}</p>`).join('')],
    ['one paragraph of many pieces', `<p>${Array.from({ length: 400 }, (_, i) => `<em>mot${i}</em> ${'y'.repeat(30)} `).join('')}</p>`],
    ['a list inside a quote', `<blockquote><ul>${Array.from({ length: 200 }, (_, i) => `<li><input type="checkbox" checked> tâche ${i} ${'z'.repeat(30)}</li>`).join('')}</ul></blockquote>`],
  ])('moves %s whole, about one budget per slice', (_name, html) => {
    const expected = fragmentOf(html);
    const target = document.createElement('div');
    const budget = 1000;
    const slices = moveInSlices(fragmentOf(html), target, budget);
    const sizes = [];
    let before = 0;
    for (let done = false; !done; ) {
      done = slices.next().done;
      sizes.push(target.textContent.length - before);
      before = target.textContent.length;
    }
    const holder = document.createElement('div');
    holder.append(expected);
    expect(target.innerHTML).toBe(holder.innerHTML);
    expect(sizes.length).toBeGreaterThan(5);
    for (const size of sizes) expect(size).toBeLessThanOrEqual(budget + 100);
  });
});

describe('showProgressively', () => {
  afterEach(() => vi.useRealTimers());

  it('shows the first slice at once and the rest in later tasks, busy until all is in', () => {
    vi.useFakeTimers();
    const body = document.createElement('div');
    const html = Array.from({ length: 40 }, (_, i) => `<p>${i}:${'m '.repeat(SLICE_LENGTH / 16)}</p>`).join('');
    showProgressively(body, html);
    const first = body.textContent.length;
    expect(first).toBeGreaterThan(0);
    expect(first).toBeLessThan(SLICE_LENGTH * 2);
    expect(body.getAttribute('aria-busy')).toBe('true');
    vi.runAllTimers();
    expect(body.childElementCount).toBe(40);
    expect(body.hasAttribute('aria-busy')).toBe(false);
  });

  it('stops when asked, and a new file starts afresh', () => {
    vi.useFakeTimers();
    const body = document.createElement('div');
    const stop = showProgressively(body, `<p>${'a '.repeat(SLICE_LENGTH)}</p>`.repeat(4));
    stop();
    vi.runAllTimers();
    expect(body.textContent.length).toBeLessThan(SLICE_LENGTH * 2 * 4);
    showProgressively(body, '<p>Autre</p>');
    expect(body.innerHTML).toBe('<p>Autre</p>');
    expect(body.hasAttribute('aria-busy')).toBe(false);
  });
});
