// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { svgSize } from './svg-size.js';

const svg = (attributes) => `<svg xmlns="http://www.w3.org/2000/svg" ${attributes}><rect width="1" height="1"/></svg>`;

describe('the size an SVG gives itself', () => {
  it.each([
    ['width and height in pixels', svg('width="300" height="120"'), 300, 120],
    ['px units and blanks', svg('width=" 40px " height="30.5px"'), 40, 30.5],
    ['absolute units', svg('width="2in" height="2.54cm"'), 192, 96],
    ['points, picas and millimetres', svg('width="72pt" height="25.4mm"'), 96, 96],
    ['an exponent', svg('width="1e2" height="5E1"'), 100, 50],
    ['neither side: 512 on each', svg(''), 512, 512],
    ['a viewBox only: still 512 on each', svg('viewBox="0 0 24 12"'), 512, 512],
    ['one side and a viewBox: the other from its proportions', svg('width="300" viewBox="0 0 30 10"'), 300, 100],
    ['the height and a viewBox with commas', svg('height="50" viewBox="0,0,200,100"'), 100, 50],
    ['one side without viewBox: 512 for the other', svg('height="64"'), 512, 64],
    ['percentages, which give no size', svg('width="100%" height="50%"'), 512, 512],
    ['zero, negative and unknown units', svg('width="0" height="-4"'), 512, 512],
    ['a unit of no fixed size', svg('width="10vw" height="3ex"'), 512, 512],
    ['a broken viewBox', svg('width="10" viewBox="0 0 0 5"'), 10, 512],
    ['sizes on an inner element only', '<svg xmlns="http://www.w3.org/2000/svg"><svg width="5" height="5"/></svg>', 512, 512],
    ['a root that is no svg', '<html width="10" height="10"/>', 512, 512],
    ['text that is no XML', 'pas du tout <svg width="10" height="10">', 512, 512],
    ['nothing', '', 512, 512],
  ])('%s', (_, text, width, height) => {
    const size = svgSize(text);
    expect(size.width).toBeCloseTo(width, 6);
    expect(size.height).toBeCloseTo(height, 6);
  });
});
