// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { clearAttachments, TINY_PNG_BASE64, putRawAttachment } from '../workspace/notes/attachment-fixture.js';
import { renderMarkdown } from './renderer.js';

const DATA = `data:image/png;base64,${TINY_PNG_BASE64}`;
const QUOTED = 'a" onerror="alert(1).png';

function image(markdown) {
  const root = document.createElement('div');
  root.innerHTML = renderMarkdown(markdown);
  return root.querySelector('img');
}

beforeEach(() => {
  clearAttachments();
  putRawAttachment('x.png', { mime: 'image/png', data: TINY_PNG_BASE64 });
});

describe('rendered attachment images', () => {
  it.each([
    ['assets/x.png', '![x](assets/x.png)', DATA],
    ['./assets/x.png', '![x](./assets/x.png)', DATA],
    ['a missing name', '![x](assets/y.png)', 'assets/y.png'],
    ['a path out of the folder', '![x](assets/../x.png)', 'assets/../x.png'],
    ['an escaped path out of the folder', '![x](assets/%2E%2E/x.png)', 'assets/%2E%2E/x.png'],
  ])('shows %s as %j', (_case, markdown, src) => {
    expect(image(markdown).getAttribute('src')).toBe(src);
  });

  it.each([
    ['stored', true],
    ['missing', false],
  ])('looks a name with quotes and blanks up as written, kept inside the source attribute when %s', (_case, stored) => {
    if (stored) putRawAttachment(QUOTED, { mime: 'image/png', data: TINY_PNG_BASE64 });
    const img = image(`![x](<assets/${QUOTED}>)`);
    expect(img.getAttributeNames().sort()).toEqual(['alt', 'src']);
    expect(img.getAttribute('src')).toBe(stored ? DATA : `assets/${encodeURI(QUOTED)}`);
  });
});
