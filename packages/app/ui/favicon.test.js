// @vitest-environment jsdom
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const source = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../public/favicon.svg'), 'utf8');
const svg = new DOMParser().parseFromString(source, 'image/svg+xml').documentElement;

describe('favicon', () => {
  it('is the labelled application icon in a 100-unit square', () => {
    expect(svg.querySelector('parsererror')).toBeNull();
    expect(svg.getAttribute('viewBox')).toBe('-7.25 -7.25 100 100');
    expect(svg.getAttribute('role')).toBe('img');
    expect(svg.getAttribute('aria-label')).toBe('orvanne notes');
  });

  it('draws shadow, border, face, glyph and badge in that order', () => {
    const shapes = [...svg.children].filter((el) => el.tagName !== 'style');
    expect(shapes.map((el) => `${el.tagName}.${el.getAttribute('class') ?? el.getAttribute('fill')}`)).toEqual([
      'rect.fg', 'rect.fg', 'rect.bg', 'path.fg', 'circle.bg', 'circle.fg', 'circle.#F2C230', 'svg.#0A0C11',
    ]);
    expect(shapes.slice(0, 3).map((r) => [r.getAttribute('x'), r.getAttribute('width'), r.getAttribute('rx')])).toEqual([
      ['5', '76', '20'], ['0', '76', '20'], ['3.5', '69', '16.5'],
    ]);
    expect(shapes.slice(4, 7).map((c) => c.getAttribute('r'))).toEqual(['19', '16', '13.5']);
    expect(shapes[7].querySelectorAll('rect')).toHaveLength(3);
  });

  it('follows the system colour scheme', () => {
    expect(source).toMatch(/\.bg \{ fill: #EEF0F3; \}[\s\S]*\.fg \{ fill: #0F1420; \}/);
    expect(source).toMatch(/prefers-color-scheme: dark\)[\s\S]*\.bg \{ fill: #0A0D13; \}[\s\S]*\.fg \{ fill: #EEF2F8; \}/);
  });
});
