// Builds the page side of the AI requests (ai-entry.js) into one script with the app's own
// bundler, so that tests run the real modules in Chromium and in the desktop program.
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const ENTRY = fileURLToPath(new URL('./ai-entry.js', import.meta.url));
let bundled;

/** The script's text, built once per test process. */
export function aiBundle() {
  bundled ??= build({
    configFile: false,
    logLevel: 'error',
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      write: false,
      minify: false,
      lib: { entry: ENTRY, formats: ['iife'], name: 'orvanneAiTest' },
    },
  }).then((outputs) => {
    const output = Array.isArray(outputs) ? outputs[0] : outputs;
    return output.output.find((file) => file.type === 'chunk').code;
  });
  return bundled;
}
