import { describe, expect, it } from 'vitest';
import { HOVER_PREVIEW_MAX_CHARS, hoverPreviewText } from './hover-preview-text.js';

describe('hoverPreviewText', () => {
  it('starts with the body, after the properties', () => {
    expect(hoverPreviewText('---\nstatut: brouillon\n---\n# Corps\n')).toBe('# Corps\n');
  });

  it('keeps 800 characters whole and cuts 801 to 800 with an ellipsis paragraph', () => {
    const exact = 'a'.repeat(HOVER_PREVIEW_MAX_CHARS);
    expect(hoverPreviewText(exact)).toBe(exact);
    expect(hoverPreviewText(`${exact}b`)).toBe(`${exact}\n\n…`);
  });

  it('never splits an emoji at the cut', () => {
    const text = `${'a'.repeat(HOVER_PREVIEW_MAX_CHARS - 1)}😀 suite`;
    const preview = hoverPreviewText(text);
    expect(preview).toBe(`${'a'.repeat(HOVER_PREVIEW_MAX_CHARS - 1)}\n\n…`);
    expect(preview).not.toMatch(/[\ud800-\udbff](?![\udc00-\udfff])/);
  });
});
