// @vitest-environment jsdom
import { createElement as h } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { AppIcon, Logo, LogoMark } from './Logo.jsx';

function draw(element) {
  const host = document.createElement('div');
  host.innerHTML = renderToStaticMarkup(element);
  return host.firstElementChild;
}

describe('LogoMark', () => {
  it.each([
    ['sm', '30px', '9px', '2px', '2.5px 2.5px', '18px'],
    ['md', '54px', '15px', '3px', '4px 4px', '34px'],
    ['lg', '76px', '20px', '3.5px', '5px 5px', '46px'],
    [undefined, '54px', '15px', '3px', '4px 4px', '34px'],
    ['xl', '54px', '15px', '3px', '4px 4px', '34px'],
  ])('preset %s', (size, side, radius, border, shadow, glyph) => {
    const mark = draw(h(LogoMark, { size }));
    expect(mark.getAttribute('aria-hidden')).toBe('true');
    expect(mark.style.width).toBe(side);
    expect(mark.style.height).toBe(side);
    expect(mark.style.borderRadius).toBe(radius);
    expect(mark.style.border).toBe(`${border} solid var(--text)`);
    expect(mark.style.boxShadow).toContain(shadow);
    expect(mark.style.flexShrink).toBe('0');
    expect(mark.textContent).toBe('o');
    expect(mark.firstElementChild.style.fontSize).toBe(glyph);
  });
});

describe('Logo', () => {
  it.each([
    [{}, 'orvanne', 'oorvanne'],
    [{ app: 'notes' }, 'orvanne notes', 'oorvanne notes'],
    [{ app: 'notes', stacked: true, size: 'sm' }, 'orvanne notes', 'oorvannenotes'],
  ])('lockup %o is an image labelled %s', (props, label, text) => {
    const logo = draw(h(Logo, props));
    expect(logo.getAttribute('role')).toBe('img');
    expect(logo.getAttribute('aria-label')).toBe(label);
    expect(logo.textContent).toBe(text);
  });

  it('colours the key and sizes the stacked column from the word size', () => {
    const stacked = draw(h(Logo, { app: 'notes', stacked: true, size: 'sm' }));
    const [word, key] = stacked.querySelector('.logo-stack').children;
    expect(word.style.fontSize).toBe('19px');
    expect(parseFloat(key.style.fontSize)).toBeCloseTo(19 * 0.78);
    expect(key.style.color).toBe('var(--app-notes)');
    expect(stacked.style.gap).toBe('10px');
  });

  it('draws the word mark alone and the mark alone', () => {
    const word = draw(h(Logo, { variant: 'wordmark', size: 'sm', app: 'notes' }));
    expect(word.textContent).toBe('orvanne notes');
    expect(word.querySelector('.logo-word-app').style.color).toBe('var(--app-notes)');
    expect(word.style.fontSize).toBe('19px');
    expect(draw(h(Logo, { variant: 'mark', size: 'lg' })).style.width).toBe('76px');
  });
});

describe('AppIcon', () => {
  it.each([[76, 1], [38, 0.5]])('scales every measure at size %i', (size, k) => {
    const icon = draw(h(AppIcon, { app: 'notes', size }));
    expect(icon.getAttribute('aria-hidden')).toBe('true');
    const mark = icon.querySelector('.logo-mark');
    expect(mark.style.width).toBe(`${size}px`);
    expect(mark.style.borderRadius).toBe(`${20 * k}px`);
    const badge = icon.querySelector('.app-icon-badge');
    expect(badge.style.width).toBe(`${32 * k}px`);
    expect(badge.style.right).toBe(`${-6.5 * k}px`);
    expect(badge.style.background).toBe('var(--app-notes)');
    expect(badge.querySelectorAll('rect')).toHaveLength(3);
  });

  it('has no badge for an unknown key', () => {
    expect(draw(h(AppIcon, { app: 'constructor' })).querySelector('.app-icon-badge')).toBeNull();
  });
});
