import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';
import { preloadFonts } from './vite/preload-fonts.js';
import { renderBlockingEntry } from './vite/render-blocking-entry.js';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));
// The web fonts that the first screen shows: the logo's and the monospaced labels'.
const FIRST_SCREEN_FONTS = ['archivo-latin-wdth-normal', 'jetbrains-mono-latin-400-normal', 'jetbrains-mono-latin-600-normal'];

export default defineConfig({
  root: here('./frame'),
  base: './',
  plugins: [renderBlockingEntry(), preloadFonts(FIRST_SCREEN_FONTS)],
  publicDir: here('./public'),
  build: {
    // A separate output folder lets several builds and page tests run side by side.
    outDir: process.env.ORVANNE_DIST || here('./dist'),
    emptyOutDir: true,
    assetsDir: 'assets',
    chunkSizeWarningLimit: 4096,
  },
  server: { host: '127.0.0.1' },
  test: {
    root: here('.'),
    include: ['**/*.test.{js,jsx}'],
    exclude: ['node_modules/**', 'dist/**'],
    environment: 'node',
    // A loaded machine (builds or browsers beside the tests) must not turn slow tests into failures:
    // a bound only for a test that never ends.
    testTimeout: 120_000,
    hookTimeout: 120_000,
    // So also for expect.poll (one second by default); vi.waitFor takes its bound at each call.
    expect: { poll: { timeout: 60_000 } },
  },
});
