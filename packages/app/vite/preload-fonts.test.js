import { describe, expect, it } from 'vitest';
import { fontPreloadTags } from './preload-fonts.js';

const BUILT = [
  'index.html',
  'assets/index-Ab3_x-9Z.js',
  'assets/archivo-latin-ext-wdth-normal-7khWdh9v.woff2',
  'assets/archivo-latin-wdth-normal-DY7AcnAa.woff2',
  'assets/jetbrains-mono-latin-400-normal-V6pRDFza.woff',
  'assets/jetbrains-mono-latin-400-normal-V6pRDFza.woff2',
  'assets/jetbrains-mono-latin-400-italic-Qq1_2-3W.woff2',
  'assets/jetbrains-mono-latin-600-normal-C8R-YTDA.woff2',
];

describe('fontPreloadTags', () => {
  it.each([
    ['archivo-latin-wdth-normal', './assets/archivo-latin-wdth-normal-DY7AcnAa.woff2'],
    ['jetbrains-mono-latin-400-normal', './assets/jetbrains-mono-latin-400-normal-V6pRDFza.woff2'],
    ['jetbrains-mono-latin-600-normal', './assets/jetbrains-mono-latin-600-normal-C8R-YTDA.woff2'],
  ])('preloads the WOFF2 file of %s, not its other subsets, styles or formats', (family, href) => {
    expect(fontPreloadTags(BUILT, [family])).toEqual([
      { tag: 'link', attrs: { rel: 'preload', href, as: 'font', type: 'font/woff2', crossorigin: true }, injectTo: 'head' },
    ]);
  });

  it.each(['jetbrains-mono-latin-500-normal', 'jetbrains-mono-latin', 'archivo-latin'])(
    'fails the build when no file is named after %s',
    (family) => {
      expect(() => fontPreloadTags(BUILT, [family])).toThrow(`no built font file for ${family}`);
    },
  );
});
