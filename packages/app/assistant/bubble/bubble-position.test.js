// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from 'vitest';
import { BUBBLE_POSITION_KEY, clampBubblePosition, DEFAULT_BUBBLE_POSITION, loadBubblePosition } from './bubble-position.js';

beforeEach(() => localStorage.clear());

describe('loadBubblePosition', () => {
  it.each([
    ['nothing stored', null, DEFAULT_BUBBLE_POSITION],
    ['broken JSON', '{right:', DEFAULT_BUBBLE_POSITION],
    ['numbers written as text', '{"right":"40","bottom":50}', DEFAULT_BUBBLE_POSITION],
    ['an infinite coordinate', '{"right":1e999,"bottom":50}', DEFAULT_BUBBLE_POSITION],
    ['a list', '[40,50]', DEFAULT_BUBBLE_POSITION],
    ['two finite numbers', '{"right":40,"bottom":50,"extra":"x"}', { right: 40, bottom: 50 }],
  ])('with %s', (_name, stored, expected) => {
    if (stored !== null) localStorage.setItem(BUBBLE_POSITION_KEY, stored);
    expect(loadBubblePosition()).toEqual(expected);
  });
});

describe('clampBubblePosition', () => {
  const parent = { clientWidth: 400, clientHeight: 300 };
  it.each([
    ['inside the parent', { right: 40, bottom: 50 }, parent, { right: 40, bottom: 50 }],
    ['past the far edges', { right: 900, bottom: 900 }, parent, { right: 346, bottom: 246 }],
    ['past the near edges', { right: -20, bottom: 2 }, parent, { right: 8, bottom: 8 }],
    ['in a parent smaller than the button', { right: 30, bottom: 30 }, { clientWidth: 40, clientHeight: 40 }, { right: 8, bottom: 8 }],
    ['without a parent', { right: 900, bottom: -5 }, null, { right: 900, bottom: -5 }],
  ])('%s', (_name, position, box, expected) => {
    expect(clampBubblePosition(position, box)).toEqual(expected);
  });
});
