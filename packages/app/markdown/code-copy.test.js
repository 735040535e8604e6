// @vitest-environment jsdom
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderMarkdown } from './renderer.js';
import { COPY_DONE_ICON_SVG, COPY_FEEDBACK_MS, COPY_ICON_SVG, copyText, installCodeCopy } from './code-copy.js';

let writeText;

function asParsed(html) {
  const box = document.createElement('div');
  box.innerHTML = html;
  return box.innerHTML;
}

function mountCode(markdown) {
  document.body.innerHTML = `<input id="focus-me"><div class="markdown-body">${renderMarkdown(markdown)}</div>`;
  return document.querySelector('.code-copy');
}

beforeAll(() => {
  installCodeCopy();
  installCodeCopy();
});

beforeEach(() => {
  vi.useFakeTimers();
  writeText = vi.fn(() => Promise.resolve());
  Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
});

afterEach(() => {
  vi.useRealTimers();
  delete document.execCommand;
});

describe('code copy buttons', () => {
  it('copies the code once, shows "Copié" and returns to idle after the feedback delay', async () => {
    const button = mountCode('```js\nconst a = 1;\n```');
    button.querySelector('path').dispatchEvent(new MouseEvent('click', { bubbles: true }));
    await vi.advanceTimersByTimeAsync(0);
    expect(writeText).toHaveBeenCalledTimes(1);
    expect(writeText).toHaveBeenCalledWith('const a = 1;\n');
    expect(button.classList.contains('is-done')).toBe(true);
    expect(button.title).toBe('Copié');
    expect(button.innerHTML).toBe(asParsed(COPY_DONE_ICON_SVG));
    expect(button.getAttribute('aria-label')).toBe('Copier le code');
    await vi.advanceTimersByTimeAsync(COPY_FEEDBACK_MS - 1);
    expect(button.classList.contains('is-done')).toBe(true);
    await vi.advanceTimersByTimeAsync(1);
    expect(button.className).toBe('code-copy');
    expect(button.title).toBe('Copier le code');
    expect(button.innerHTML).toBe(asParsed(COPY_ICON_SVG));
    expect(button.dataset.resetTimer).toBeUndefined();
  });

  it('shows "Copie impossible" for an empty code block without touching the clipboard', async () => {
    const button = mountCode('```\n```');
    button.click();
    expect(writeText).not.toHaveBeenCalled();
    expect(button.classList.contains('is-failed')).toBe(true);
    expect(button.title).toBe('Copie impossible');
    await vi.advanceTimersByTimeAsync(COPY_FEEDBACK_MS);
    expect(button.classList.contains('is-failed')).toBe(false);
    expect(button.title).toBe('Copier le code');
  });

  it('restarts the feedback delay on a second click', async () => {
    const button = mountCode('```\nx\n```');
    button.click();
    await vi.advanceTimersByTimeAsync(1000);
    button.click();
    await vi.advanceTimersByTimeAsync(1000);
    expect(button.classList.contains('is-done')).toBe(true);
    await vi.advanceTimersByTimeAsync(COPY_FEEDBACK_MS - 1000);
    expect(button.classList.contains('is-done')).toBe(false);
  });

  it('keeps the press and the click from reaching the page behind', () => {
    const button = mountCode('```\nx\n```');
    const behind = vi.fn();
    document.body.addEventListener('mousedown', behind);
    document.body.addEventListener('click', behind);
    const down = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
    button.dispatchEvent(down);
    button.click();
    expect(down.defaultPrevented).toBe(true);
    expect(behind).not.toHaveBeenCalled();
  });

  it('leaves other clicks alone', () => {
    mountCode('```\nx\n```');
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    document.querySelector('pre').dispatchEvent(click);
    expect(click.defaultPrevented).toBe(false);
    expect(writeText).not.toHaveBeenCalled();
  });
});

describe('copyText', () => {
  it('falls back to a hidden textarea and gives focus back', async () => {
    writeText.mockRejectedValue(new Error('refusé'));
    mountCode('```\nx\n```');
    const input = document.getElementById('focus-me');
    input.focus();
    let copied = null;
    document.execCommand = vi.fn((command) => {
      const area = document.querySelector('textarea');
      copied = { command, value: area.value, readOnly: area.readOnly, style: area.style.cssText };
      return true;
    });
    await expect(copyText('bonjour')).resolves.toBe(true);
    expect(copied).toMatchObject({ command: 'copy', value: 'bonjour', readOnly: true });
    expect(copied.style).toContain('left: -9999px');
    expect(document.querySelector('textarea')).toBeNull();
    expect(document.activeElement).toBe(input);
  });

  it.each([
    ['the copy command refuses', () => false],
    [
      'the copy command throws',
      () => {
        throw new Error('non');
      },
    ],
  ])('answers false when %s', async (_name, exec) => {
    writeText.mockRejectedValue(new Error('refusé'));
    document.execCommand = vi.fn(exec);
    await expect(copyText('x')).resolves.toBe(false);
    expect(document.querySelector('textarea')).toBeNull();
  });
});
