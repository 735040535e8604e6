// @vitest-environment jsdom
import { createElement as h } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { mountForTest } from '../../ui/test-mount.js';
import { BarChart } from './BarChart.jsx';
import { ProgressBar } from './ProgressBar.jsx';
import { StackedBar } from './StackedBar.jsx';
import { StatTile } from './StatTile.jsx';

let mounted;
const show = (element) => {
  mounted = mountForTest(element);
  return mounted.container;
};
afterEach(() => mounted?.unmount());

describe('StatTile', () => {
  it('shows the label and value with its tone and pulse classes', () => {
    const box = show(h(StatTile, { label: 'Bientôt', value: 3, tone: 'warn', pulse: true, icon: h('svg') }));
    const tile = box.querySelector('.stat-tile');
    expect(tile.className).toBe('stat-tile tone-warn pulse');
    expect(tile.querySelector('.stat-tile-top svg')).not.toBeNull();
    expect(tile.querySelector('.stat-tile-label').textContent).toBe('Bientôt');
    expect(tile.querySelector('.stat-tile-value').textContent).toBe('3');
  });

  it('falls back to the neutral tone', () => {
    expect(show(h(StatTile, { label: 'Cartes', value: 0 })).querySelector('.stat-tile').className).toBe('stat-tile tone-neutral');
  });
});

describe('BarChart', () => {
  it('says "Aucune donnée" without items', () => {
    expect(show(h(BarChart, { items: [] })).textContent).toBe('Aucune donnée');
  });

  it('scales bars to the largest value, with the accent for an item without colour', () => {
    const box = show(h(BarChart, { items: [{ label: 'À faire', value: 4, color: '#8a92a3' }, { label: 'Vide', value: 1 }] }));
    const rows = [...box.querySelectorAll('.barchart-row')];
    expect(rows.map((row) => row.title)).toEqual(['À faire : 4', 'Vide : 1']);
    const bars = rows.map((row) => row.querySelector('.barchart-bar').style);
    expect(bars.map((bar) => bar.width)).toEqual(['100%', '25%']);
    expect(bars[1].background).toBe('var(--accent)');
    expect(rows[0].querySelector('.barchart-val').textContent).toBe('4');
  });

  it('keeps a scale of at least 1 when every value is 0', () => {
    const box = show(h(BarChart, { items: [{ label: 'Rien', value: 0 }] }));
    expect(box.querySelector('.barchart-bar').style.width).toBe('0%');
  });

  it('paints no colour that is not a palette colour or token, and shows no object', () => {
    const box = show(h(BarChart, { items: [{ label: { html: '<b>x</b>' }, value: 2, color: 'url(http://127.0.0.1/x)' }] }));
    expect(box.querySelector('.barchart-bar').style.background).toBe('var(--accent)');
    expect(box.querySelector('.barchart-label').textContent).toBe('');
  });
});

describe('ProgressBar', () => {
  it.each([
    [1, 3, '33%', '1/3 · 33%'],
    [0, 0, '0%', '0/0 · 0%'],
    [2, 2, '100%', '2/2 · 100%'],
  ])('shows %i of %i', (done, total, width, caption) => {
    const box = show(h(ProgressBar, { done, total }));
    expect(box.querySelector('.progressbar-fill.tone-ok').style.width).toBe(width);
    expect(box.querySelector('.progressbar-cap').textContent).toBe(caption);
  });
});

describe('StackedBar', () => {
  const segments = (a, b) => [
    { label: 'Terminées', value: a, color: 'var(--ok)' },
    { label: 'En retard', value: b, color: 'var(--danger)' },
  ];

  it('draws only the segments above 0, in their shares, and lists all in the legend', () => {
    const box = show(h(StackedBar, { segments: segments(3, 0) }));
    const segs = [...box.querySelectorAll('.stacked-seg')];
    expect(segs.map((seg) => [seg.style.width, seg.title])).toEqual([['100%', 'Terminées : 3']]);
    expect([...box.querySelectorAll('.stacked-legend-item')].map((item) => item.textContent)).toEqual([' Terminées 3', ' En retard 0']);
  });

  it('shows the empty track when every value is 0 and still lists every segment', () => {
    const box = show(h(StackedBar, { segments: segments(0, 0) }));
    expect(box.querySelector('.stacked-track').innerHTML).toBe('<div class="stacked-empty"></div>');
    expect([...box.querySelectorAll('.stacked-legend-item em')].map((em) => em.textContent)).toEqual(['0', '0']);
  });
});
