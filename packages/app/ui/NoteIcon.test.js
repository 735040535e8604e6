// @vitest-environment jsdom
import { createElement as h } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { House, ChartColumn, FileText } from 'lucide-react';
import { describe, expect, it } from 'vitest';
import { NoteIcon } from './NoteIcon.jsx';
import { noteIconColour } from './note-icon-colours.js';
import { parseNoteIcon } from './note-icon-value.js';

function draw(props) {
  const host = document.createElement('div');
  host.innerHTML = renderToStaticMarkup(h(NoteIcon, props));
  return host;
}

// The path data of a lucide icon, to tell which icon was drawn.
function pathsOf(Glyph) {
  return draw({ fallback: h(Glyph) }).querySelector('svg').innerHTML;
}

const FALLBACK = h('i', { className: 'fallback' });

describe('NoteIcon', () => {
  it.each([
    ['lucide:Home:vert', House, '#3E8E5A'],
    ['lucide:BarChart3:gris', ChartColumn, 'var(--text-2)'],
    ['lucide:FileText:inconnue', FileText, 'var(--text)'],
    ['lucide:FileText', FileText, 'var(--text)'],
  ])('draws %s from the catalogue in its colour', (icon, Glyph, colour) => {
    const svg = draw({ icon, size: 16, className: 'tree-icon' }).querySelector('svg');
    expect(svg.innerHTML).toBe(pathsOf(Glyph));
    expect(svg.getAttribute('class')).toMatch(/\bnote-icon tree-icon\b/);
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    expect(svg.style.color).toBe(colour.startsWith('#') ? 'rgb(62, 142, 90)' : colour);
  });

  it.each([[16, '1.8'], [23, '1.8'], [24, '1.6'], [46, '1.6']])('strokes a %i px note icon %s wide', (size, stroke) => {
    const svg = draw({ icon: 'lucide:Star:jaune', size }).querySelector('svg');
    expect(svg.getAttribute('width')).toBe(String(size));
    expect(svg.getAttribute('stroke-width')).toBe(stroke);
  });

  it.each([
    [undefined], [null], [''], [42], [{ name: 'Star' }],
    ['lucide:'], ['lucide:Nope:rouge'], ['lucide:constructor:x'], ['lucide:__proto__:x'],
    ['lucide:toString:vert'], ['lucide:hasOwnProperty'], ['lucide:valueOf:'],
  ])('draws the fallback for %o', (icon) => {
    expect(draw({ icon, fallback: FALLBACK }).innerHTML).toBe('<i class="fallback"></i>');
    expect(draw({ icon }).innerHTML).toBe('');
  });

  it('draws any other text as an emoji span sized to the icon', () => {
    const span = draw({ icon: '🚀', size: 14, className: 'note-tab-icon' }).firstElementChild;
    expect(span.tagName).toBe('SPAN');
    expect(span.className).toBe('note-icon note-icon-emoji note-tab-icon');
    expect(span.textContent).toBe('🚀');
    expect(span.getAttribute('aria-hidden')).toBe('true');
    expect(span.style.width).toBe('14px');
    expect(span.style.lineHeight).toBe('14px');
    expect(parseFloat(span.style.fontSize)).toBeCloseTo(13.3);
  });

  it('writes hostile text as plain text', () => {
    const host = draw({ icon: '<img src=x onerror=alert(1)>' });
    expect(host.querySelector('img')).toBeNull();
    expect(host.textContent).toBe('<img src=x onerror=alert(1)>');
  });
});

describe('note icon values and colours', () => {
  it.each([
    ['lucide:Star:jaune', { kind: 'lucide', name: 'Star', colour: 'jaune' }],
    ['lucide:Star', { kind: 'lucide', name: 'Star', colour: undefined }],
    ['lucide:constructor:x', { kind: 'lucide', name: 'constructor', colour: 'x', Icon: null }],
    ['📝', { kind: 'emoji', text: '📝' }],
    ['Lucide:Star:jaune', { kind: 'emoji', text: 'Lucide:Star:jaune' }],
  ])('reads %s', (value, expected) => {
    expect(parseNoteIcon(value)).toMatchObject(expected);
  });

  it.each([
    ['texte', 'var(--text)'], ['cobalt', 'var(--cobalt-500)'], ['violet', '#9B8CFF'],
    [undefined, 'var(--text)'], ['bleu', 'var(--text)'], ['constructor', 'var(--text)'], ['__proto__', 'var(--text)'],
  ])('colour %s is %s', (name, css) => {
    expect(noteIconColour(name)).toBe(css);
  });
});
