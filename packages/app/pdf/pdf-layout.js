/**
 * The geometry of an exported PDF: A4 pages in CSS pixels at 96 per inch, where a page may end, the
 * raster bands, the light colours of the off-screen document and the proposed file name.
 */
import { NAME_MAX_BYTES, sanitizeFileName } from '../workspace/mirror/paths.js';

export const PDF_PAGE_WIDTH = 794;
export const PDF_PAGE_HEIGHT = 1123;
export const PDF_MARGIN = 94;
export const PDF_CONTENT_WIDTH = PDF_PAGE_WIDTH - 2 * PDF_MARGIN;
export const PDF_CONTENT_HEIGHT = PDF_PAGE_HEIGHT - 2 * PDF_MARGIN;
export const PDF_MAX_CANVAS_HEIGHT = 16000;
/** The most pages rasterised in one go. */
export const PDF_BAND_PAGES = 8;
/** Pages beyond this are not exported; the user is told. */
export const PDF_MAX_PAGES = 2000;
export const PDF_EXTENSION = '.pdf';
export const HEADING_TAGS = Object.freeze(['H1', 'H2', 'H3', 'H4', 'H5', 'H6']);
const MAX_BREAK_DEPTH = 8;

/**
 * The colours of the off-screen document, every one plain sRGB: the rasteriser cannot parse the
 * colour functions of the application's own tokens, and the export is light in either theme.
 */
export const PDF_PALETTE = Object.freeze({
  '--fg': '#1a1d24',
  '--fg-strong': '#0a0c11',
  '--fg-muted': '#5a6273',
  '--fg-faint': '#8a92a3',
  '--bg': '#ffffff',
  '--bg-2': '#f6f7f9',
  '--bg-3': '#eceef3',
  '--border': '#d5d9e0',
  '--border-strong': '#c2c8d2',
  '--accent': '#2456c8',
  '--accent-soft': 'rgba(36,86,200,0.10)',
  '--code-bg': '#f0f2f6',
  '--code-bg-soft': 'rgba(16,19,26,0.05)',
  '--code-fg': '#2b2f52',
  '--selection': 'transparent',
  '--selection-focused': 'transparent',
  '--syntax-keyword': '#6d5ce0',
  '--syntax-string': '#2e7d4f',
  '--syntax-number': '#b45309',
  '--syntax-fn': '#2563eb',
  '--syntax-type': '#0e7490',
  // The rest of what rendered Markdown draws with (tags, code tools, borders, status colours).
  '--syntax-comment': '#8a92a3',
  '--syntax-op': '#b42318',
  '--code-text': '#2b2f52',
  '--code-tint': 'rgba(16,19,26,0.05)',
  '--text': '#1a1d24',
  '--text-2': '#5a6273',
  '--accent-fill': '#2456c8',
  '--accent-hover': '#1d47a8',
  '--accent-alt': '#1f7a8c',
  '--accent-alt-soft': 'rgba(31,122,140,0.10)',
  '--on-accent-fill': '#ffffff',
  '--info': '#1f7a8c',
  '--ok': '#2e7d4f',
  '--warn': '#b45309',
  '--crit': '#c0392b',
  '--danger': '#c0392b',
  '--surface-1': '#ffffff',
  '--surface-2': '#ffffff',
  '--surface-3': '#f6f7f9',
  '--border-1': '#d5d9e0',
  '--glass-line': '#d5d9e0',
  '--active-line': 'transparent',
  '--search-match': 'transparent',
  '--search-match-sel': 'transparent',
  '--control-off': 'rgba(0,0,0,0.10)',
  '--elev-1': 'none',
  '--elev-2': 'none',
  '--elev-3': 'none',
  '--shadow-1': 'none',
  '--shadow-2': 'none',
  '--glass-shadow-1': 'none',
  '--glass-shadow-2': 'none',
  '--glass-shadow-3': 'none',
});

/** The inline style of the off-screen document. */
export function pdfDocumentStyle(width = PDF_CONTENT_WIDTH) {
  const palette = Object.entries(PDF_PALETTE)
    .map(([name, value]) => `${name}:${value};`)
    .join('');
  return `${palette}width:${width}px;background:#fff;color:#1a1d24;box-sizing:border-box;font-family:var(--ui-font);`;
}

/** The proposed file name: the title made safe, ".pdf" included within a file name's 255 bytes. */
export function pdfFileName(title) {
  return `${sanitizeFileName(title, NAME_MAX_BYTES - PDF_EXTENSION.length)}${PDF_EXTENSION}`;
}

function isVisibleBlock(element) {
  const display = getComputedStyle(element).display;
  return display !== 'inline' && display !== 'none';
}

/** The bottom edges of the document's blocks, a block's descendants before the block itself. */
export function collectBreakPoints(doc) {
  const top = doc.getBoundingClientRect().top;
  const points = [];
  const shown = (element) => element.getBoundingClientRect().height > 0 && isVisibleBlock(element);
  const walk = (parent, depth) => {
    for (const child of parent.children) {
      if (!shown(child)) continue;
      if (depth < MAX_BREAK_DEPTH && [...child.children].some(shown)) walk(child, depth + 1);
      points.push({ y: Math.round(child.getBoundingClientRect().bottom - top), orphan: HEADING_TAGS.includes(child.tagName) });
    }
  };
  walk(doc, 0);
  // Array sort is stable: equal points keep their order.
  return points.sort((a, b) => a.y - b.y);
}

/**
 * The document cut into page-high slices [top, bottom]: each page ends under the last block that
 * fits, not under a heading when another block ends on that page. `truncated` tells whether the
 * page cap left the end of the document out.
 */
export function paginateDocument(height, points, pageHeight = PDF_CONTENT_HEIGHT, maxPages = PDF_MAX_PAGES) {
  const slices = [];
  let top = 0;
  while (top < height && slices.length < maxPages) {
    const end = top + pageHeight;
    if (end >= height) {
      slices.push([top, height]);
      top = height;
      break;
    }
    let last = null;
    let lastPlain = null;
    for (const point of points) {
      if (point.y <= top) continue;
      if (point.y > end) break;
      last = point.y;
      if (!point.orphan) lastPlain = point.y;
    }
    const cut = lastPlain ?? last ?? end;
    slices.push([top, cut]);
    top = cut;
  }
  return { slices, truncated: top < height };
}

/** The slices alone. */
export function paginate(height, points, pageHeight = PDF_CONTENT_HEIGHT) {
  return paginateDocument(height, points, pageHeight).slices;
}

/** The raster scale: twice the resolution for short documents, down to 1 from 16000 px on. */
export function rasterScale(height) {
  return Math.max(1, Math.min(2, PDF_MAX_CANVAS_HEIGHT / Math.max(1, height)));
}

/**
 * Consecutive slices grouped so that each group's raster stays within `maxRows` rows, as a browser
 * gives blank pixels, and no error, for a canvas much taller than that; and within `maxPages`
 * pages, as a band is rasterised in one go, the page answering only between bands.
 */
export function rasterBands(slices, scale, maxRows = PDF_MAX_CANVAS_HEIGHT, maxPages = PDF_BAND_PAGES) {
  const bands = [];
  for (const slice of slices) {
    const band = bands.at(-1);
    if (band && (slice[1] - band.top) * scale <= maxRows && band.slices.length < maxPages) {
      band.bottom = slice[1];
      band.slices.push(slice);
    } else {
      bands.push({ top: slice[0], bottom: slice[1], slices: [slice] });
    }
  }
  return bands;
}
