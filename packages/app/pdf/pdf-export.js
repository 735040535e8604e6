/**
 * The PDF export of a note, a board or the timeline: the HTML is laid out off-screen at the width
 * of an A4 page's text area, rasterised, cut into pages at block boundaries and written one image
 * per page. The desktop program saves the file through its save dialog; a plain page downloads it.
 */
import { isDesktopShell } from '../platform/desktop-shell.js';
import { alertDialog } from '../ui/dialogs.js';
import { getNote, getNoteContent } from '../workspace/notes/store.js';
import { stripFrontMatter } from '../workspace/notes/frontmatter.js';
import { UNTITLED } from '../actions/note-actions.js';
import { renderMarkdown } from '../markdown/renderer.js';
import { escapeHtml } from '../markdown/escape-html.js';
import { normaliseColours } from './plain-colours.js';
import { cutAtLineEnds, hideParts, measureParts, partsOutside, splitLongText } from './pdf-pieces.js';
import {
  PDF_CONTENT_WIDTH,
  PDF_MARGIN,
  PDF_MAX_PAGES,
  PDF_PAGE_WIDTH,
  collectBreakPoints,
  paginateDocument,
  pdfDocumentStyle,
  pdfFileName,
  rasterBands,
  rasterScale,
} from './pdf-layout.js';

export const PDF_ALERT_TITLE = 'Export PDF';
export const EMPTY_RASTER = 'Le rendu de la page est vide — la note est peut-être trop longue.';
export const NO_CANVAS_2D = 'Canvas 2D indisponible.';
export const TRUNCATED = `Le document dépasse ${PDF_MAX_PAGES} pages : seules les ${PDF_MAX_PAGES} premières ont été exportées.`;
/** How long an image may take to load before it is left out like a broken one. */
export const IMAGE_WAIT_MS = 10_000;
const WHITE = '#ffffff';
/**
 * Pages are embedded as JPEG: jsPDF stores its bytes as they are, where a PNG is decoded and
 * deflated again in script, which took most of an export's time. At this quality and twice the
 * resolution the text stays sharp.
 */
const PAGE_IMAGE_QUALITY = 0.92;

/**
 * The canvas as JPEG bytes. The browser copies the pixels at once, so the canvas can take the next
 * page at once; the bytes go to the writer as they are, without a base64 round trip. The outcome is
 * kept, never thrown before it is read.
 */
function encodePage(canvas) {
  return new Promise((resolve) => {
    canvas.toBlob(
      (blob) => {
        if (!blob) resolve({ error: new Error(EMPTY_RASTER) });
        else blob.arrayBuffer().then((buffer) => resolve({ bytes: new Uint8Array(buffer) }), (error) => resolve({ error }));
      },
      'image/jpeg',
      PAGE_IMAGE_QUALITY,
    );
  });
}

/** Resolves in a later task, so that the page handles its events in between. */
const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));

let libraries = null;

/** html2canvas and jsPDF, loaded together on first use and kept; a failed load is tried again next time. */
function loadLibraries() {
  libraries ??= Promise.all([import('html2canvas'), import('jspdf')]).then(
    ([rasteriser, writer]) => ({ html2canvas: rasteriser.default, JsPdf: writer.jsPDF }),
    (err) => {
      libraries = null;
      throw err;
    },
  );
  return libraries;
}

/** Resolves once every image of the container has loaded or failed, or after `timeoutMs`. */
export function waitForImages(container, timeoutMs = IMAGE_WAIT_MS) {
  const pending = [...container.querySelectorAll('img')].filter((image) => !image.complete);
  if (pending.length === 0) return Promise.resolve();
  return new Promise((resolve) => {
    let left = pending.length;
    let timer = 0;
    const finish = () => {
      clearTimeout(timer);
      // An image that never answered is dropped, so that the rasteriser does not wait for it again.
      for (const image of pending) {
        if (!image.complete) {
          image.removeAttribute('srcset');
          image.removeAttribute('src');
        }
      }
      resolve();
    };
    timer = setTimeout(finish, timeoutMs);
    for (const image of pending) {
      const settle = () => {
        left -= 1;
        if (left === 0) finish();
      };
      image.addEventListener('load', settle, { once: true });
      image.addEventListener('error', settle, { once: true });
    }
  });
}

/** Whether the rasteriser drew the canvas: its white background leaves no transparent pixel. */
function isPainted(canvas) {
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) return false;
  const corners = [
    [0, 0],
    [canvas.width - 1, canvas.height - 1],
    [Math.floor(canvas.width / 2), Math.floor(canvas.height / 2)],
  ];
  return corners.every(([x, y]) => context.getImageData(x, y, 1, 1).data[3] === 255);
}

function buildContainer(title, html, className, withTitle) {
  const container = document.createElement('div');
  container.setAttribute('style', `position:fixed;left:-10000px;top:0;width:${PDF_CONTENT_WIDTH}px;background:#ffffff;`);
  const doc = document.createElement('div');
  doc.className = `pdf-doc ${className}`;
  doc.setAttribute('style', pdfDocumentStyle());
  const heading = withTitle ? `<h1 style="margin:0 0 16px;color:#0a0c11;">${escapeHtml(title)}</h1>` : '';
  doc.innerHTML = heading + html;
  for (const details of doc.querySelectorAll('details')) details.open = true;
  const runs = splitLongText(doc);
  container.append(doc);
  return { container, doc, runs };
}

/**
 * The PDF of the HTML, with `truncated` when the page cap left the end out. The raster is made in
 * bands of at most 16000 rows, so a long document never meets the browser's canvas limit, and of
 * at most 8 pages, the page answering between them.
 */
export async function renderPdfDocument(title, html, className = 'markdown-body', withTitle = false) {
  // The libraries load while the document is laid out and its images arrive.
  const loading = loadLibraries();
  loading.catch(() => {});
  const { container, doc, runs } = buildContainer(title, html, className, withTitle);
  document.body.append(container);
  try {
    await waitForImages(container);
    const { html2canvas, JsPdf } = await loading;
    normaliseColours(doc);
    await cutAtLineEnds(runs, nextTask);
    const height = Math.max(1, doc.scrollHeight);
    const scale = rasterScale(height);
    const { slices, truncated } = paginateDocument(height, collectBreakPoints(doc));
    const pdf = new JsPdf({ unit: 'pt', format: 'a4', compress: true });
    const pageWidth = pdf.internal.pageSize.getWidth();
    const k = pageWidth / PDF_PAGE_WIDTH;
    const margin = PDF_MARGIN * k;
    const imageWidth = pageWidth - 2 * margin;
    const sliceCanvas = document.createElement('canvas');
    const sliceContext = sliceCanvas.getContext('2d');
    if (!sliceContext) throw new Error(NO_CANVAS_2D);
    // Pages being encoded: written in order, those of a band once the next band is drawn.
    let encoding = [];
    let page = 0;
    const writePages = async () => {
      for (const { outcome, height: pageHeight } of encoding) {
        const { bytes, error } = await outcome;
        if (error) throw error;
        if (page > 0) pdf.addPage('a4', 'portrait');
        pdf.addImage(bytes, 'JPEG', margin, margin, imageWidth, pageHeight);
        page += 1;
      }
      encoding = [];
    };
    // Only the document and what holds it is copied for the rasteriser: it waits, without limit,
    // for every image of its copy, and an image elsewhere on the page may never answer.
    const ignoreElements = (element) => !(element.contains(container) || container.contains(element) || document.head.contains(element));
    const parts = measureParts(doc);
    for (const band of rasterBands(slices, scale)) {
      // The page answers between bands.
      await nextTask();
      // Parts wholly outside the band are hidden in the copy: still laid out, not painted.
      const outside = partsOutside(parts, band.top, band.bottom);
      const onclone = (copy) => {
        const copied = copy.querySelector('.pdf-doc');
        if (copied) hideParts(copied, outside);
      };
      const raster = await html2canvas(doc, {
        scale,
        backgroundColor: WHITE,
        useCORS: true,
        logging: false,
        imageTimeout: IMAGE_WAIT_MS,
        windowWidth: PDF_CONTENT_WIDTH,
        width: PDF_CONTENT_WIDTH,
        height: band.bottom - band.top,
        y: band.top,
        ignoreElements,
        onclone,
      });
      if (!raster.width || !raster.height || !isPainted(raster)) throw new Error(EMPTY_RASTER);
      await writePages();
      for (const [top, bottom] of band.slices) {
        const sy = Math.round((top - band.top) * scale);
        const rows = Math.max(1, Math.round((bottom - top) * scale));
        sliceCanvas.width = raster.width;
        sliceCanvas.height = rows;
        sliceContext.fillStyle = WHITE;
        sliceContext.fillRect(0, 0, raster.width, rows);
        sliceContext.drawImage(raster, 0, sy, raster.width, rows, 0, 0, raster.width, rows);
        encoding.push({ outcome: encodePage(sliceCanvas), height: (bottom - top) * k });
      }
      // Frees the band's pixels before the next one is drawn.
      raster.width = 0;
      raster.height = 0;
    }
    await writePages();
    return { bytes: new Uint8Array(pdf.output('arraybuffer')), truncated };
  } finally {
    container.remove();
  }
}

/** The PDF bytes of the HTML; fails with a message. */
export async function renderPdf(title, html, className = 'markdown-body', withTitle = false) {
  return (await renderPdfDocument(title, html, className, withTitle)).bytes;
}

/** The bytes as a plain array of numbers, by a loop: several times faster than `Array.from` on megabytes. */
function byteNumbers(bytes) {
  const numbers = new Array(bytes.length);
  for (let i = 0; i < bytes.length; i += 1) numbers[i] = bytes[i];
  return numbers;
}

/** Hands the bytes to the desktop program's save dialog, or downloads them in a plain page. */
export async function savePdf(fileName, bytes) {
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  if (isDesktopShell) {
    const { invoke } = await import('../platform/bridge/core.js');
    // The command reads a plain array of byte numbers; cancelling its dialog answers false.
    await invoke('save_pdf', { defaultName: fileName, data: byteNumbers(data) });
    return;
  }
  const url = URL.createObjectURL(new Blob([data], { type: 'application/pdf' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.click();
  URL.revokeObjectURL(url);
}

const failureText = (err) => (typeof err === 'string' ? err : String(err?.message || err));

/** Exports the HTML as a PDF named after the title; every failure is shown, none is thrown. */
export async function exportHtmlToPdf(title, html, className = 'markdown-body', withTitle = false) {
  try {
    const { bytes, truncated } = await renderPdfDocument(title, html, className, withTitle);
    await savePdf(pdfFileName(title), bytes);
    if (truncated) alertDialog({ title: PDF_ALERT_TITLE, message: TRUNCATED });
  } catch (err) {
    alertDialog({ title: PDF_ALERT_TITLE, message: failureText(err) });
  }
}

/** Exports a note's rendered Markdown without its front matter; an unknown id does nothing. */
export async function exportNotePdf(noteId) {
  const note = getNote(noteId);
  if (!note) return;
  const body = stripFrontMatter(getNoteContent(noteId));
  await exportHtmlToPdf(note.title || UNTITLED, renderMarkdown(body), 'markdown-body', false);
}
