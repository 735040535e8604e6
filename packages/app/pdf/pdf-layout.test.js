import { describe, expect, it } from 'vitest';
import {
  PDF_CONTENT_HEIGHT,
  PDF_CONTENT_WIDTH,
  PDF_MARGIN,
  PDF_PAGE_HEIGHT,
  PDF_PALETTE,
  paginate,
  paginateDocument,
  pdfFileName,
  rasterBands,
  rasterScale,
} from './pdf-layout.js';

const plain = (y) => ({ y, orphan: false });
const heading = (y) => ({ y, orphan: true });

describe('page geometry', () => {
  it('is an A4 page with 2.5 cm margins at 96 px per inch', () => {
    expect([PDF_PAGE_HEIGHT, PDF_MARGIN, PDF_CONTENT_WIDTH, PDF_CONTENT_HEIGHT]).toEqual([1123, 94, 606, 935]);
  });

  it('holds only plain sRGB colours', () => {
    for (const value of Object.values(PDF_PALETTE)) expect(value).toMatch(/^(#[0-9a-f]{6}|rgba\([\d.,]+\)|transparent|none)$/);
  });
});

describe('paginate', () => {
  it.each([
    ['a short document is one page', 500, [plain(200)], [[0, 500]]],
    ['a heading goes to the next page with the block under it', 1500, [plain(400), plain(800), heading(920), plain(1300)], [[0, 800], [800, 1500]]],
    [
      'a page where only a heading ends is cut under it',
      2000,
      [plain(300), heading(900), plain(1400)],
      [[0, 300], [300, 900], [900, 1400], [1400, 2000]],
    ],
    ['one block taller than a page is cut every 935 px', 3000, [plain(3000)], [[0, 935], [935, 1870], [1870, 2805], [2805, 3000]]],
    ['a block ending exactly on the page bottom ends the page', 1000, [plain(935)], [[0, 935], [935, 1000]]],
  ])('%s', (_name, height, points, slices) => {
    expect(paginate(height, points)).toEqual(slices);
  });

  it('stops at the page cap and says the end was left out', () => {
    expect(paginateDocument(935 * 3, [], 935, 2)).toEqual({ slices: [[0, 935], [935, 1870]], truncated: true });
    expect(paginateDocument(935 * 2, [], 935, 2).truncated).toBe(false);
  });
});

describe('raster bands', () => {
  it('doubles short documents and falls to 1 from 16000 px', () => {
    expect([500, 8000, 10000, 16000, 70000].map(rasterScale)).toEqual([2, 2, 1.6, 1, 1]);
  });

  it('keeps every band within 16000 rows, each slice whole in one band', () => {
    const height = 70 * 935;
    const slices = paginate(height, []);
    const bands = rasterBands(slices, rasterScale(height), 16000, Infinity);
    expect(bands.flatMap((band) => band.slices)).toEqual(slices);
    for (const band of bands) {
      expect((band.bottom - band.top) * rasterScale(height)).toBeLessThanOrEqual(16000);
      expect([band.top, band.bottom]).toEqual([band.slices[0][0], band.slices.at(-1)[1]]);
    }
    expect(bands).toHaveLength(5);
    expect(rasterBands(paginate(7000, []), rasterScale(7000))).toHaveLength(1);
  });

  it('holds at most 8 pages in a band, so that the page answers between bands', () => {
    const height = 70 * 935;
    const slices = paginate(height, []);
    const bands = rasterBands(slices, rasterScale(height));
    expect(bands.map((band) => band.slices.length)).toEqual([8, 8, 8, 8, 8, 8, 8, 8, 6]);
    expect(bands.flatMap((band) => band.slices)).toEqual(slices);
  });
});

describe('pdfFileName', () => {
  it.each([
    ['Plan: Q1/Q2', 'Plan- Q1-Q2.pdf'],
    ['', 'note.pdf'],
    ['   ', 'note.pdf'],
    ['a  \t b', 'a b.pdf'],
  ])('%j gives %j', (title, name) => {
    expect(pdfFileName(title)).toBe(name);
  });

  it('fits 255 bytes with the extension, cut on a whole character', () => {
    const name = pdfFileName('é'.repeat(200));
    expect(new TextEncoder().encode(name).length).toBeLessThanOrEqual(255);
    expect(name).toBe(`${'é'.repeat(125)}.pdf`);
    const emoji = pdfFileName('😀'.repeat(100));
    expect(emoji).toBe(`${'😀'.repeat(62)}.pdf`);
  });
});
