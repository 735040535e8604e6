import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView } from './support/frame.js';
import { foreignBoardScript, rawArray, rawMap } from './support/kanban.js';
import { downloadPdf, pageShades, pdfInfo, removeDownloads } from './support/pdf-check.js';

const NOW = new Date(2026, 2, 10, 12);

/** Two boards of dated cards, as another device would have sent them. */
const boardsScript = foreignBoardScript((boards) => {
  const card = (id, title, fields = {}) => rawMap({ id, title, content: '', done: false, labels: [], start: '', due: '', noteId: '', createdAt: 1, ...fields });
  const board = (id, name, createdAt, columns) => rawMap({ id, name, createdAt, columns: rawArray(columns) });
  const column = (id, title, color, cards) => rawMap({ id, title, color, cards: rawArray(cards) });
  boards.set(
    'b1',
    board('b1', '<i>Lancement</i>', 1_000, [
      column('c1', 'À faire', 'vert', [card('k1', 'Maquettes <b>v2</b>', { start: '2026-03-09', due: '2026-03-11' }), card('k0', 'Sans date')]),
      column('c2', 'En cours', 'bleu', [card('k2', 'Textes', { due: '2026-03-16' })]),
    ]),
  );
  boards.set('b2', board('b2', 'Suivi', 2_000, [column('c3', 'Tout', '', [card('k3', 'Revue', { start: '2026-03-05', due: '2026-03-06', done: true })])]));
});

const bar = (page, title) => page.locator('.gantt-bar', { has: page.locator('.gantt-bar-label', { hasText: title }) });

async function dragBar(page, title, fromX, dx) {
  const box = await bar(page, title).boundingBox();
  const x = fromX === 'right' ? box.x + box.width - 4 : fromX === 'left' ? box.x + 4 : box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx / 2, y, { steps: 3 });
  await page.mouse.move(x + dx, y, { steps: 3 });
  await page.mouse.up();
}

describe('the Gantt timeline', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 800 } });
    await browser.context.clock.setFixedTime(NOW);
  });
  after(async () => {
    await browser?.close();
    await removeDownloads();
  });

  it('draws the dated cards with board separators, filters them and moves and resizes bars by dragging', async () => {
    const app = await browser.openApp({ init: [boardsScript] });
    const { page } = app;
    await selectView(page, 'Diagramme de Gantt');
    await bar(page, 'Textes').waitFor();
    assert.deepEqual(await page.locator('.gantt-board-sep').allTextContents(), ['<i>Lancement</i>', 'Suivi']);
    assert.deepEqual(await page.locator('.gantt-bar-label').allTextContents(), ['Maquettes <b>v2</b>', 'Textes', 'Revue']);
    // From 3 March (two days before the first date) to 19 March (three after the last).
    assert.equal(await page.locator('.gantt-axis .gantt-day').count(), 17);
    assert.equal(await page.locator('.gantt-day.today .gantt-daynum').innerText(), '10');
    assert.equal(await bar(page, 'Textes').getAttribute('title'), '16 mars → 16 mars');

    await dragBar(page, 'Maquettes', 'middle', 47);
    await page.waitForFunction(() => document.querySelector('.gantt-bar')?.title === '10 mars → 12 mars');
    await dragBar(page, 'Maquettes', 'right', 64);
    await page.waitForFunction(() => document.querySelector('.gantt-bar')?.title === '10 mars → 14 mars');
    await dragBar(page, 'Textes', 'left', -3 * 32);
    await page.waitForFunction(() => document.querySelectorAll('.gantt-bar')[1]?.title === '13 mars → 16 mars');
    // A press without movement on a card with both dates leaves it as it was.
    await dragBar(page, 'Revue', 'middle', 0);
    assert.equal(await bar(page, 'Revue').getAttribute('title'), '5 mars → 6 mars');

    await page.locator('.gantt-filter').selectOption({ label: 'Suivi' });
    await page.waitForFunction(() => document.querySelectorAll('.gantt-bar').length === 1);
    assert.equal(await page.locator('.gantt-board-sep').count(), 0);
    await page.locator('.gantt-filter').selectOption({ label: 'Tous les tableaux' });
    await page.waitForFunction(() => document.querySelectorAll('.gantt-bar').length === 3);

    // The dates were written to the cards: they survive a reload.
    await app.reload();
    await selectView(page, 'Diagramme de Gantt');
    await page.waitForFunction(() => document.querySelector('.gantt-bar')?.title === '10 mars → 14 mars');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('gives a card with only a due date its start on that day when its bar is pressed and released without moving', async () => {
    const app = await browser.openApp({ init: [boardsScript] });
    const { page } = app;
    await selectView(page, 'Diagramme de Gantt');
    await dragBar(page, 'Textes', 'middle', 0);
    assert.equal(await bar(page, 'Textes').getAttribute('title'), '16 mars → 16 mars');

    await selectView(page, 'Tableaux Kanban');
    await page.locator('.kanban-card-title', { hasText: 'Textes' }).click();
    const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
    assert.equal(await editor.getByLabel('Début').inputValue(), '2026-03-16');
    assert.equal(await editor.getByLabel('Échéance').inputValue(), '2026-03-16');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('prints the timeline and a board as PDFs with every text escaped', async () => {
    const app = await browser.openApp({ init: [boardsScript] });
    const { page } = app;
    await selectView(page, 'Diagramme de Gantt');
    await bar(page, 'Textes').waitFor();
    const gantt = await downloadPdf(page, () => page.locator('.gantt-header').getByRole('button', { name: 'Exporter en PDF' }).click());
    assert.equal(gantt.name, 'Gantt.pdf');
    assert.equal((await pdfInfo(gantt.file)).pages, 1);
    const [ganttShade] = await pageShades(gantt.file, 30);
    assert.ok(ganttShade.ink > 0.005 && ganttShade.mean > 225, JSON.stringify(ganttShade));

    await selectView(page, 'Tableaux Kanban');
    await page.locator('.kanban-view .kanban-column').first().waitFor();
    const print = page.locator('.kanban-actions').getByRole('button', { name: 'Exporter en PDF' });
    assert.equal(await print.isDisabled(), false);
    const board = await downloadPdf(page, () => print.click());
    assert.equal(board.name, '-i-Lancement--i-.pdf');
    const info = await pdfInfo(board.file);
    assert.deepEqual([info.pages, Math.round(info.width), Math.round(info.height)], [1, 595, 842]);
    const [boardShade] = await pageShades(board.file, 30);
    assert.ok(boardShade.ink > 0.005 && boardShade.mean > 225, JSON.stringify(boardShade));
    assert.equal(await page.getByRole('alertdialog').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
