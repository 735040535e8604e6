// Builds the reference page (plain yjs and DOM) and serves it on a benchmarked app's origin, so
// that it reads the same IndexedDB.
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';

const PAGE_ROOT = fileURLToPath(new URL('./reference-page/', import.meta.url));
const MOUNT = '__reference/';
const TYPES = { '.html': 'text/html', '.js': 'text/javascript' };

/** Builds the page into a temporary folder; `remove` deletes it. */
export async function buildReferencePage() {
  const outDir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-bench-reference-'));
  await build({ root: PAGE_ROOT, base: './', configFile: false, logLevel: 'warn', build: { outDir, emptyOutDir: true } });
  return { outDir, remove: () => fs.rm(outDir, { recursive: true, force: true }) };
}

/** Serves the built page at `${url}__reference/` in `page`; returns that address. */
export async function routeReferencePage(page, url, { outDir }) {
  await page.route(`${url}${MOUNT}**`, async (route) => {
    const rel = new URL(route.request().url()).pathname.slice(1 + MOUNT.length) || 'index.html';
    const file = path.join(outDir, path.normalize(rel));
    try {
      const body = await fs.readFile(file);
      await route.fulfill({ body, contentType: TYPES[path.extname(file)] ?? 'application/octet-stream' });
    } catch {
      await route.fulfill({ status: 404, body: '' });
    }
  });
  return `${url}${MOUNT}index.html`;
}
