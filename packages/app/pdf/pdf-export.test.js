// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const rasterise = vi.fn();
const pages = [];
const invoke = vi.fn();
const alerts = [];

vi.mock('html2canvas', () => ({ default: (...args) => rasterise(...args) }));
vi.mock('jspdf', () => ({
  jsPDF: class {
    internal = { pageSize: { getWidth: () => 595.28 } };
    addPage() {}
    addImage(...args) {
      pages.push(args);
    }
    output() {
      return new Uint8Array([37, 80, 68, 70]).buffer;
    }
  },
}));
vi.mock('../platform/desktop-shell.js', () => ({ isDesktopShell: true }));
vi.mock('../platform/bridge/core.js', () => ({ invoke: (...args) => invoke(...args) }));
vi.mock('../ui/dialogs.js', () => ({ alertDialog: (request) => alerts.push(request) }));

const { EMPTY_RASTER, exportHtmlToPdf, exportNotePdf, waitForImages } = await import('./pdf-export.js');
const { createNote } = await import('../workspace/notes/store.js');

/** A canvas whose pixels all have this alpha: 0 is what a browser gives for a canvas too large to draw. */
function fakeCanvas(alpha, width = 1212, height = 400) {
  return { width, height, getContext: () => ({ getImageData: () => ({ data: [255, 255, 255, alpha] }) }) };
}

beforeEach(() => {
  pages.length = 0;
  alerts.length = 0;
  rasterise.mockReset();
  invoke.mockReset();
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue({ fillRect() {}, drawImage() {}, clearRect() {}, getImageData: () => ({ data: [0, 0, 0, 255] }) });
  vi.spyOn(HTMLCanvasElement.prototype, 'toBlob').mockImplementation((done) => done({ arrayBuffer: async () => new Uint8Array([255, 216, 255]).buffer }));
});
afterEach(() => vi.restoreAllMocks());

describe('exportHtmlToPdf', () => {
  it('hands the bytes to save_pdf as a plain array, shows nothing on cancel and removes its document', async () => {
    rasterise.mockResolvedValue(fakeCanvas(255));
    invoke.mockResolvedValue(false);
    await exportHtmlToPdf('Plan: Q1/Q2', '<p>x</p>', 'markdown-body', true);
    expect(invoke).toHaveBeenCalledWith('save_pdf', { defaultName: 'Plan- Q1-Q2.pdf', data: [37, 80, 68, 70] });
    expect(pages).toHaveLength(1);
    expect([...pages[0][0]]).toEqual([255, 216, 255]);
    expect(alerts).toEqual([]);
    expect(document.querySelector('.pdf-doc')).toBeNull();
  });

  it.each([
    ['a raster the browser left blank', () => rasterise.mockResolvedValue(fakeCanvas(0)), EMPTY_RASTER],
    ['a raster of no size', () => rasterise.mockResolvedValue(fakeCanvas(255, 0, 0)), EMPTY_RASTER],
    ['a page the browser could not encode', () => (rasterise.mockResolvedValue(fakeCanvas(255)), HTMLCanvasElement.prototype.toBlob.mockImplementation((done) => done(null))), EMPTY_RASTER],
    ['a rasteriser failure', () => rasterise.mockRejectedValue(new Error('Unable to parse color')), 'Unable to parse color'],
    ['a save failure', () => (rasterise.mockResolvedValue(fakeCanvas(255)), invoke.mockRejectedValue('No space left on device (os error 28)')), 'No space left on device (os error 28)'],
  ])('shows one "Export PDF" alert for %s, saving nothing before it', async (_name, arrange, message) => {
    arrange();
    await exportHtmlToPdf('Note', '<p>x</p>');
    expect(alerts).toEqual([{ title: 'Export PDF', message }]);
    if (message === EMPTY_RASTER) expect(invoke).not.toHaveBeenCalled();
    expect(document.querySelector('.pdf-doc')).toBeNull();
  });

  it('escapes the title heading and opens closed toggles', async () => {
    let seen = null;
    rasterise.mockImplementation(async (doc) => {
      seen = { heading: doc.querySelector('h1').innerHTML, open: doc.querySelector('details').open };
      return fakeCanvas(255);
    });
    invoke.mockResolvedValue(true);
    await exportHtmlToPdf('<img src=x onerror=alert(1)>', '<details><summary>a</summary>b</details>', 'markdown-body', true);
    expect(seen).toEqual({ heading: '&lt;img src=x onerror=alert(1)&gt;', open: true });
  });
});

describe('exportNotePdf', () => {
  it('exports an untitled note under "Sans titre" without its front matter; an unknown id does nothing', async () => {
    let text = '';
    rasterise.mockImplementation(async (doc) => {
      text = doc.textContent;
      return fakeCanvas(255);
    });
    invoke.mockResolvedValue(true);
    await exportNotePdf('nope');
    expect(rasterise).not.toHaveBeenCalled();
    await exportNotePdf(createNote({ title: '', content: '---\nstatut: caché\n---\nCorps visible' }));
    expect(invoke.mock.calls[0][1].defaultName).toBe('Sans titre.pdf');
    expect(text.trim()).toBe('Corps visible');
  });
});

describe('waitForImages', () => {
  it('stops waiting for an image that never answers and drops it', async () => {
    vi.useFakeTimers();
    const host = document.createElement('div');
    host.innerHTML = '<img src="http://127.0.0.1:9/lente.png">';
    Object.defineProperty(host.firstChild, 'complete', { value: false });
    let done = false;
    const waiting = waitForImages(host, 1000).then(() => (done = true));
    await vi.advanceTimersByTimeAsync(999);
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await waiting;
    expect(host.firstChild.hasAttribute('src')).toBe(false);
    vi.useRealTimers();
  });
});
