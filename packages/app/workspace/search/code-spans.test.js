import { describe, expect, it } from 'vitest';
import { stripCode } from './code-spans.js';

describe('stripCode', () => {
  it.each([
    ['an inline span', 'a `b` c', 'a   c'],
    ['a fenced block, line breaks included', 'a\n```js\n[[x]]\n```\nb', 'a\n \nb'],
    ['a fence in the middle of a line', 'voir ```x``` fin', 'voir   fin'],
    ['an unclosed fence blanks the rest', 'a\n```\n#tag\n[[x]]', 'a\n '],
    ['a backquote pair across a line break is no span', 'a `b\nc` d', 'a `b\nc` d'],
    ['fences first, then inline spans over what is left', '`a ```b``` c` d', '  d'],
  ])('blanks %s', (_, text, expected) => {
    expect(stripCode(text)).toBe(expected);
  });
});
