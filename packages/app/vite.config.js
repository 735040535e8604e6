import { defineConfig } from 'vite';
import { fileURLToPath } from 'node:url';
import { renderBlockingEntry } from './vite/render-blocking-entry.js';

const here = (p) => fileURLToPath(new URL(p, import.meta.url));

export default defineConfig({
  root: here('./frame'),
  base: './',
  plugins: [renderBlockingEntry()],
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
