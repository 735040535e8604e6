// Reading an exported PDF back with Debian's poppler-utils: its pages, their size and their ink.
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** The page count and the size of the first page, in points, of a PDF file. */
export async function pdfInfo(file) {
  const { stdout } = await run('pdfinfo', [file]);
  const pages = Number(/^Pages:\s+(\d+)/m.exec(stdout)?.[1]);
  const size = /^Page size:\s+([\d.]+) x ([\d.]+) pts(?: \((\w+)\))?/m.exec(stdout);
  return { pages, width: Number(size?.[1]), height: Number(size?.[2]), paper: size?.[3] ?? '' };
}

/**
 * Each page drawn in grey at a low resolution: its mean brightness (0 to 255) and the share of its
 * pixels that are not near white (the ink).
 */
export async function pageShades(file, resolution = 12) {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-pdf-'));
  try {
    await run('pdftoppm', ['-gray', '-r', String(resolution), file, path.join(dir, 'p')]);
    const names = (await fs.readdir(dir)).sort();
    const shades = [];
    for (const name of names) {
      const data = await fs.readFile(path.join(dir, name));
      const header = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 40).toString('latin1'));
      const pixels = data.subarray(header[0].length);
      let sum = 0;
      let ink = 0;
      for (const value of pixels) {
        sum += value;
        if (value < 230) ink += 1;
      }
      shades.push({ mean: sum / pixels.length, ink: ink / pixels.length });
    }
    return shades;
  } finally {
    await fs.rm(dir, { recursive: true, force: true });
  }
}

const downloadDirs = new Set();

/** Removes every file `downloadPdf` saved. */
export async function removeDownloads() {
  await Promise.all([...downloadDirs].map((dir) => fs.rm(dir, { recursive: true, force: true })));
  downloadDirs.clear();
}

/** Clicks what starts an export and saves the downloaded file; resolves with its name and path. */
export async function downloadPdf(page, start) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 120_000 }), start()]);
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'orvanne-dl-'));
  downloadDirs.add(dir);
  const file = path.join(dir, download.suggestedFilename());
  await download.saveAs(file);
  return { name: download.suggestedFilename(), file };
}
