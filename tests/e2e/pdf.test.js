import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import http from 'node:http';
import { launchBrowser } from './support/browser.js';
import { selectView } from './support/frame.js';
import { cardRecord, foreignBoardScript, rawArray, rawMap } from './support/kanban.js';
import { importNotes, openWithPalette } from './support/notes.js';
import { downloadPdf, pageShades, pdfInfo, removeDownloads } from './support/pdf-check.js';

// A 4 × 4 red PNG.
const RED_PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEklEQVR4nGP4z8CAB+GTG8HSALfKY52fTcuYAAAAAElFTkSuQmCC';

function richNote(stalledImage) {
  return [
    '---',
    'statut: brouillon',
    '---',
    '# Rapport trimestriel',
    '',
    'Un paragraphe avec des #étiquettes et #projet/alpha, du `code` et un [[Lien]].',
    '',
    '## Code',
    '',
    '```js',
    'const total = items.reduce((sum, item) => sum + item.price, 0); // somme',
    'function show(n) { return `Total : ${n}`; }',
    '```',
    '',
    '| Colonne | Valeur |',
    '|---|---|',
    '| a | 1 |',
    '| b | 2 |',
    '',
    `![rouge](${RED_PNG})`,
    '',
    '![cassée](http://127.0.0.1:9/absente.png)',
    '',
    `![lente](${stalledImage})`,
    '',
    '> Une citation.',
    '',
    '- [x] fait',
    '- [ ] à faire',
    '',
    ':::toggle Détails fermés',
    'Texte caché dans le bloc repliable.',
    ':::',
    '',
  ].join('\n');
}

/** Runs the palette command of that label. */
async function runCommand(page, label) {
  await page.keyboard.press('Control+k');
  const field = page.getByRole('textbox', { name: 'Palette de commandes' });
  await field.fill(label);
  await page.locator('.palette-row.selected .palette-label', { hasText: label }).waitFor();
  await field.press('Enter');
}

/**
 * Records, while the rasteriser runs, every colour the off-screen document computes: the first
 * iframe the rasteriser adds comes after the document was laid out and its colours settled.
 */
function recordColours(page) {
  return page.evaluate(() => {
    window.__pdfColours = null;
    const properties = ['color', 'background-color', 'border-top-color', 'border-left-color', 'outline-color', 'text-decoration-color', 'box-shadow', 'text-shadow', 'fill', 'stroke'];
    const observer = new MutationObserver((records) => {
      const doc = document.querySelector('.pdf-doc');
      if (!doc || !records.some((record) => [...record.addedNodes].some((node) => node.tagName === 'IFRAME'))) return;
      observer.disconnect();
      const values = new Set();
      for (const element of [doc, ...doc.querySelectorAll('*')]) {
        const style = getComputedStyle(element);
        for (const property of properties) values.add(style.getPropertyValue(property));
      }
      window.__pdfColours = { values: [...values], details: [...doc.querySelectorAll('details')].map((d) => d.open) };
    });
    observer.observe(document.body, { childList: true });
  });
}

/**
 * Records the off-screen document as the rasteriser first copies it (its width, the longest text
 * node, the nodes without blanks that still run over more than one line, whether each card keeps
 * to its column), and the order of the rasteriser's copies and of the page's own tasks: a task
 * queued as a copy is made.
 */
function recordPieces(page) {
  return page.evaluate(() => {
    window.__pdfPieces = { sequence: [] };
    const inspect = (doc) => {
      const walker = document.createTreeWalker(doc, NodeFilter.SHOW_TEXT);
      let longest = 0;
      let overLines = 0;
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        longest = Math.max(longest, node.data.length);
        const range = document.createRange();
        range.selectNodeContents(node);
        if (!/\s/.test(node.data) && range.getClientRects().length > 1) overLines += 1;
      }
      const cards = [...doc.querySelectorAll('.print-card')].filter((card) => card.scrollWidth > card.clientWidth).length;
      return { width: doc.getBoundingClientRect().width, scrollWidth: doc.scrollWidth, longest, overLines, cardsOverflowing: cards };
    };
    const observer = new MutationObserver((records) => {
      if (!records.some((record) => [...record.addedNodes].some((node) => node.tagName === 'IFRAME'))) return;
      const doc = document.querySelector('.pdf-doc');
      if (!doc) return;
      const record = window.__pdfPieces;
      record.sequence.push('copy');
      setTimeout(() => record.sequence.push('task'), 0);
      record.first ??= inspect(doc);
    });
    observer.observe(document.body, { childList: true });
  });
}

describe('PDF export', { concurrency: true }, () => {
  let browser;
  let stalled;
  let stalledUrl;
  before(async () => {
    browser = await launchBrowser();
    // An image server that takes requests and never answers.
    stalled = http.createServer(() => {});
    await new Promise((resolve) => stalled.listen(0, '127.0.0.1', resolve));
    stalledUrl = `http://127.0.0.1:${stalled.address().port}/jamais.png`;
  });
  after(async () => {
    await browser?.close();
    await removeDownloads();
    stalled?.closeAllConnections();
    await new Promise((resolve) => stalled?.close(resolve));
  });

  for (const theme of ['light', 'dark']) {
    it(`exports a rich note as a light A4 PDF in the ${theme} theme`, async () => {
      const app = await browser.openApp({ init: [`localStorage.setItem('orvanne.prefs', ${JSON.stringify(JSON.stringify({ theme }))});`] });
      const { page } = app;
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme);
      await importNotes(page, { 'Plan: Q1/Q2.md': richNote(stalledUrl) });
      await openWithPalette(page, 'Plan: Q1/Q2');
      await recordColours(page);
      const { name, file } = await downloadPdf(page, () => runCommand(page, 'Exporter la note courante en PDF'));
      assert.equal(name, 'Plan- Q1-Q2.pdf');
      const info = await pdfInfo(file);
      assert.equal(info.pages, 1);
      assert.deepEqual([Math.round(info.width), Math.round(info.height)], [595, 842]);
      const [shade] = await pageShades(file);
      assert.ok(shade.ink > 0.01, `the page holds text (${shade.ink})`);
      assert.ok(shade.mean > 225, `the page is light (${shade.mean})`);
      const recorded = await page.evaluate(() => window.__pdfColours);
      assert.ok(recorded, 'the colours were recorded');
      assert.deepEqual(recorded.details, [true], 'the closed toggle is open');
      const colourValues = recorded.values.filter((value) => value !== 'none');
      const foreign = colourValues.filter((value) => !/^(rgba?\([^()]*\)( [^()]*)?,? ?)+$/.test(value) && !/^rgba?\(/.test(value));
      assert.deepEqual(foreign, [], 'every colour is plain rgb()/rgba()');
      assert.ok(!colourValues.some((value) => /oklch|oklab|color\(|color-mix|lab\(|lch\(/.test(value)));
      assert.equal(await page.locator('.pdf-doc').count(), 0, 'the off-screen document is gone');
      assert.equal(await page.getByRole('alertdialog').count(), 0);
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }

  it('exports a note longer than a canvas can hold with no blank page', async () => {
    const app = await browser.openApp();
    const { page } = app;
    const paragraphs = [];
    for (let i = 1; i <= 1500; i += 1) {
      if (i % 40 === 1) paragraphs.push(`## Partie ${Math.ceil(i / 40)}`);
      paragraphs.push(`Paragraphe ${i} : une phrase assez longue pour remplir une bonne partie de la ligne, puis une autre pour la suivante.`);
    }
    await importNotes(page, { 'Long.md': paragraphs.join('\n\n') });
    await openWithPalette(page, 'Long');
    const started = Date.now();
    const { file } = await downloadPdf(page, () => runCommand(page, 'Exporter la note courante en PDF'));
    const seconds = (Date.now() - started) / 1000;
    const info = await pdfInfo(file);
    assert.ok(info.pages >= 70, `${info.pages} pages`);
    const shades = await pageShades(file, 8);
    assert.equal(shades.length, info.pages);
    const blank = shades.map((shade, index) => [index + 1, shade.ink]).filter(([, ink]) => ink === 0);
    assert.deepEqual(blank, [], 'no page is blank');
    assert.equal(await page.getByRole('alertdialog').count(), 0);
    console.log(`# ${info.pages} pages exported in ${seconds.toFixed(1)} s`);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('exports a note of one long word wrapped within the page, in short pieces, answering between bands', async () => {
    const app = await browser.openApp();
    const { page } = app;
    // About ten pages of one word, then a paragraph of words.
    await importNotes(page, { 'Mot.md': `${'W'.repeat(15_000)}\n\nEt puis une phrase ordinaire.` });
    await openWithPalette(page, 'Mot');
    await recordPieces(page);
    const { file } = await downloadPdf(page, () => runCommand(page, 'Exporter la note courante en PDF'));
    const { first, sequence } = await page.evaluate(() => window.__pdfPieces);
    assert.equal(first.width, 606);
    assert.ok(first.scrollWidth <= 606, `the word wraps within the page (${first.scrollWidth} px)`);
    assert.ok(first.longest <= 64, `no text node longer than 64 characters (${first.longest})`);
    assert.equal(first.overLines, 0, 'each piece of the word lies on one line');
    const copies = sequence.filter((step) => step === 'copy').length;
    assert.ok(copies >= 2, `${copies} bands`);
    for (let i = 0; i < sequence.length; i += 1) {
      if (sequence[i] === 'copy' && i > 0) assert.equal(sequence[i - 1], 'task', `the page ran a task before band ${sequence.slice(0, i + 1).filter((s) => s === 'copy').length}: ${sequence.join(' ')}`);
    }
    const info = await pdfInfo(file);
    assert.ok(info.pages >= 9, `${info.pages} pages`);
    const shades = await pageShades(file, 8);
    assert.deepEqual(shades.map((shade, index) => [index + 1, shade.ink]).filter(([, ink]) => ink === 0), [], 'no page is blank');
    assert.equal(await page.getByRole('alertdialog').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('exports a board whose card title is one long word, wrapped within its column', async () => {
    const board = foreignBoardScript((boards) => {
      const column = rawMap({ id: 'c', title: 'Colonne', color: 'bleu', cards: rawArray([cardRecord('k1', { title: 'W'.repeat(3000) }), cardRecord('k2', { title: 'Court' })]) });
      boards.set('b', rawMap({ id: 'b', name: 'Mot long', createdAt: 1, columns: rawArray([column, rawMap({ id: 'c2', title: 'Autre', color: '', cards: rawArray([]) })]) }));
    });
    const app = await browser.openApp({ init: [board] });
    const { page } = app;
    await selectView(page, 'Tableaux Kanban');
    await page.locator('.kanban-view .kanban-column').first().waitFor();
    await recordPieces(page);
    const { name, file } = await downloadPdf(page, () => page.locator('.kanban-actions').getByRole('button', { name: 'Exporter en PDF' }).click());
    assert.equal(name, 'Mot long.pdf');
    const { first } = await page.evaluate(() => window.__pdfPieces);
    assert.ok(first.scrollWidth <= 606, `the board keeps to the page (${first.scrollWidth} px)`);
    assert.equal(first.cardsOverflowing, 0, 'the title wraps within its card');
    assert.ok(first.longest <= 64, `no text node longer than 64 characters (${first.longest})`);
    assert.equal(first.overLines, 0, 'each piece of the title lies on one line');
    const info = await pdfInfo(file);
    assert.ok(info.pages >= 2, `${info.pages} pages`);
    assert.equal(await page.getByRole('alertdialog').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
