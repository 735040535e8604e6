import { describe, expect, it } from 'vitest';
import { markModuleScriptsRenderBlocking } from './render-blocking-entry.js';

describe('markModuleScriptsRenderBlocking', () => {
  it.each([
    [
      '<script type="module" crossorigin src="./assets/index-x.js"></script>',
      '<script type="module" blocking="render" crossorigin src="./assets/index-x.js"></script>',
    ],
    [
      '<script type="module" blocking="render" src="./a.js"></script>',
      '<script type="module" blocking="render" src="./a.js"></script>',
    ],
    ['<script src="./classic.js"></script>', '<script src="./classic.js"></script>'],
    ['<link rel="stylesheet" href="./a.css">', '<link rel="stylesheet" href="./a.css">'],
  ])('%s', (html, expected) => {
    expect(markModuleScriptsRenderBlocking(html)).toBe(expected);
  });
});
