import { describe, expect, it } from 'vitest';
import { fitTransform, graphNodeRadius, labelOpacity, labelsShown, linksPath, tenthText, zoomTransform } from './graph-geometry.js';

describe('graphNodeRadius', () => {
  it.each([
    [0, 6],
    [1, 7.6],
    [8, 18.8],
    [9, 20],
    [500, 20],
    [Number.NaN, 6],
  ])('with %s links is %s px', (links, radius) => {
    expect(graphNodeRadius(links)).toBeCloseTo(radius);
  });
});

describe('zoomTransform', () => {
  it.each([
    [{ x: 0, y: 0, k: 4 }, 2, 5],
    [{ x: 0, y: 0, k: 0.1 }, 0.5, 0.08],
    [{ x: 0, y: 0, k: 1 }, 1.35, 1.35],
  ])('from %o by %s gives zoom %s', (from, factor, k) => {
    expect(zoomTransform(from, factor, 0, 0).k).toBeCloseTo(k);
  });

  it('keeps the point it zooms about in place', () => {
    const from = { x: 30, y: -20, k: 1.5 };
    const next = zoomTransform(from, 2, 200, 100);
    const layoutPoint = { x: (200 - from.x) / from.k, y: (100 - from.y) / from.k };
    expect(layoutPoint.x * next.k + next.x).toBeCloseTo(200);
    expect(layoutPoint.y * next.k + next.y).toBeCloseTo(100);
  });
});

describe('labelOpacity', () => {
  it.each([
    [0.08, '0.00'],
    [0.35, '0.00'],
    [0.575, '0.50'],
    [0.8, '1.00'],
    [5, '1.00'],
  ])('at zoom %s is %s', (k, opacity) => {
    expect(labelOpacity(k)).toBe(opacity);
  });

  it.each([
    [0.08, false],
    [0.35, false],
    [0.36, true],
    [1, true],
  ])('leaves the labels out at zoom %s only once faded: shown %s', (k, shown) => {
    expect(labelsShown(k)).toBe(shown);
  });
});

describe('tenthText', () => {
  it.each([
    [12.34, '12.3'],
    [12.35, '12.4'],
    [-12.34, '-12.3'],
    [-12.36, '-12.4'],
    [-0.04, '0'],
    [-0.06, '-0.1'],
    [0.05, '0.1'],
    [-1.05, '-1'],
    [3.96, '4'],
    [-3.96, '-4'],
    [7, '7'],
    [-0, '0'],
    [Number.NaN, '0'],
    [Infinity, '0'],
  ])('writes %s as %s, as the rounded number would print', (value, text) => {
    expect(tenthText(value)).toBe(text);
    if (Number.isFinite(value)) expect(tenthText(value)).toBe(String(Math.round(value * 10) / 10));
  });
});

describe('linksPath', () => {
  it('draws each link as a segment, a missing coordinate counting as 0', () => {
    const a = { x: 1.04, y: -2.26 };
    const b = { x: 10, y: Number.NaN };
    const c = {};
    expect(linksPath([{ source: a, target: b }, { source: b, target: c }])).toBe('M1 -2.3L10 0M10 0L0 0');
    expect(linksPath([])).toBe('');
  });
});

describe('fitTransform', () => {
  it('does nothing without nodes', () => {
    expect(fitTransform([], 800, 600)).toBeNull();
  });

  it('centres the widened box of the nodes and scales it to 92 % of the tighter side', () => {
    const fit = fitTransform([{ x: -200, y: 0 }, { x: 200, y: 100 }], 800, 600);
    // Box 520 × 220 around (0, 50): 0.92 × min(800 / 520, 600 / 220).
    const k = 0.92 * (800 / 520);
    expect(fit.k).toBeCloseTo(k);
    expect(fit.x).toBeCloseTo(400);
    expect(fit.y).toBeCloseTo(300 - k * 50);
  });

  it('zooms in at most to 2, and counts a missing coordinate as 0', () => {
    expect(fitTransform([{ x: undefined, y: Number.NaN }], 800, 600)).toEqual({ x: 400, y: 300, k: 2 });
  });
});
