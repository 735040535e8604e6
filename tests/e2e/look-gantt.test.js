import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView } from './support/frame.js';
import { foreignBoardScript, rawArray, rawMap } from './support/kanban.js';
import { downloadPdf, removeDownloads } from './support/pdf-check.js';

const NOW = new Date(2026, 2, 10, 12);
const ROWS = 40;

const ymd = (date) => `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

/** Two boards: enough dated cards over three months to scroll both ways, one done and one overdue. */
const boardsScript = foreignBoardScript((boards) => {
  const card = (id, title, fields = {}) => rawMap({ id, title, content: '', done: false, labels: [], start: '', due: '', noteId: '', createdAt: 1, ...fields });
  const column = (id, title, color, cards) => rawMap({ id, title, color, cards: rawArray(cards) });
  const spread = Array.from({ length: ROWS }, (_, i) =>
    card(`s${i}`, `Étape ${i}`, { start: ymd(new Date(2026, 1, 1 + 2 * i)), due: ymd(new Date(2026, 1, 3 + 2 * i)) }),
  );
  boards.set(
    'b1',
    rawMap({
      id: 'b1',
      name: 'Lancement',
      createdAt: 1,
      columns: rawArray([
        column('c1', 'À faire', 'vert', [card('done', 'Finie', { start: '2026-03-02', due: '2026-03-04', done: true }), card('late', 'En retard', { start: '2026-03-03', due: '2026-03-05' })]),
        column('c2', 'En cours', 'bleu', [card('k1', 'Textes', { due: '2026-03-16', content: 'Relire le chapitre deux' })]),
        column('c3', 'Revue', 'violet', [card('k2', 'Relecture', { due: '2026-03-18' })]),
        column('c4', 'Bloqué', 'rouge', [card('k3', 'Serveur', { due: '2026-03-12' })]),
        column('c5', 'Fini', '', [card('k4', 'Logo', { due: '2026-03-05' })]),
      ]),
    }),
  );
  boards.set('b2', rawMap({ id: 'b2', name: 'Suivi', createdAt: 2, columns: rawArray([column('c6', 'Tout', 'orange', spread)]) }));
});

const prefsScript = (theme) => `localStorage.setItem('orvanne.prefs', ${JSON.stringify(JSON.stringify({ theme }))});`;

/** Records the boxes and colours of the off-screen board document once it is laid out. */
function recordPrintBoard(page) {
  return page.evaluate(() => {
    window.__printBoard = null;
    const observer = new MutationObserver((records) => {
      const doc = document.querySelector('.pdf-doc');
      if (!doc || !records.some((record) => [...record.addedNodes].some((node) => node.tagName === 'IFRAME'))) return;
      observer.disconnect();
      const style = (selector) => getComputedStyle(selector ? doc.querySelector(selector) : doc);
      window.__printBoard = {
        width: doc.querySelector('.print-board').getBoundingClientRect().width,
        columns: [...doc.querySelectorAll('.print-col')].map((col) => {
          const box = col.getBoundingClientRect();
          return { x: Math.round(box.x), y: Math.round(box.y), width: box.width };
        }),
        colours: {
          doc: style().backgroundColor,
          text: style().color,
          column: style('.print-col').borderTopColor,
          card: style('.print-card').borderTopColor,
          count: style('.print-count').color,
          body: style('.print-card-body').color,
        },
      };
    });
    observer.observe(document.body, { childList: true });
  });
}

describe('the look of the timeline and of the PDF document', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 800 } });
    await browser.context.clock.setFixedTime(NOW);
  });
  after(async () => {
    await browser?.close();
    await removeDownloads();
  });

  it('keeps the labels at the left edge and the day axis at the top while the timeline scrolls, in their layers', async () => {
    const app = await browser.openApp({ init: [boardsScript] });
    const { page } = app;
    await selectView(page, 'Diagramme de Gantt');
    await page.locator('.gantt-bar').first().waitFor();
    const scroll = page.locator('.gantt-scroll');
    const cases = [
      { name: 'sideways', scroll: { left: 900, top: 0 }, element: '.gantt-row:not(.gantt-axis) .gantt-label', edge: 'x' },
      { name: 'down', scroll: { left: 0, top: 600 }, element: '.gantt-axis', edge: 'y' },
      { name: 'both ways, axis corner', scroll: { left: 900, top: 600 }, element: '.gantt-axis .gantt-label', edge: 'xy' },
    ];
    for (const { name, scroll: to, element, edge } of cases) {
      const moved = await scroll.evaluate((el, { left, top }) => {
        el.scrollTo(left, top);
        return { left: el.scrollLeft, top: el.scrollTop };
      }, to);
      assert.deepEqual(moved, to, `${name}: the timeline scrolls that far`);
      const frame = await scroll.boundingBox();
      const box = await page.locator(element).first().boundingBox();
      if (edge.includes('x')) assert.equal(Math.round(box.x), Math.round(frame.x), `${name}: ${element} at the left edge`);
      if (edge.includes('y')) assert.equal(Math.round(box.y), Math.round(frame.y), `${name}: ${element} at the top`);
    }
    // The label cell stays visible over the bars that slide under it.
    const layers = await page.evaluate(() =>
      ['.gantt-today-line', '.gantt-row:not(.gantt-axis) .gantt-label', '.gantt-axis'].map((selector) => getComputedStyle(document.querySelector(selector)).zIndex),
    );
    assert.deepEqual(layers, ['1', '2', '3']);
    // Scrolled until the today line (of the fixed clock) passes under the label column: the labels are drawn over it.
    await scroll.evaluate((el) => el.scrollTo(document.querySelector('.gantt-today-line').offsetLeft - 100, 0));
    // What lies on top once the rows there are drawn: a row block off screen before the scroll is
    // drawn, and hit, only from a later frame on.
    const overHandle = await page.waitForFunction(() => {
      const lines = [...document.querySelectorAll('.gantt-today-line')];
      const labels = [...document.querySelectorAll('.gantt-row:not(.gantt-axis) .gantt-label')].slice(0, 3);
      if (!labels.every((label) => label.checkVisibility({ contentVisibilityAuto: true }))) return null;
      // The line ignores the pointer; made hit-testable here only to see what is drawn on top.
      for (const line of lines) line.style.pointerEvents = 'auto';
      const x = lines[0].getBoundingClientRect().left + 1;
      const hits = labels.map((label) => {
        const box = label.getBoundingClientRect();
        return document.elementFromPoint(x, box.top + box.height / 2)?.closest('.gantt-label, .gantt-today-line')?.className;
      });
      for (const line of lines) line.style.pointerEvents = '';
      return hits.every(Boolean) ? hits : null;
    });
    const over = await overHandle.jsonValue();
    assert.deepEqual(over, ['gantt-label', 'gantt-label', 'gantt-label']);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  for (const theme of ['light', 'dark']) {
    it(`draws done and overdue bars in the ${theme} theme`, async () => {
      const app = await browser.openApp({ init: [boardsScript, prefsScript(theme)] });
      const { page } = app;
      await selectView(page, 'Diagramme de Gantt');
      await page.locator('.gantt-bar').first().waitFor();
      const read = (cardId) =>
        page.evaluate((id) => {
          const bar = document.querySelector(`.gantt-bar[data-card-id="${id}"]`);
          const probe = document.createElement('span');
          probe.style.color = 'var(--danger)';
          bar.parentElement.append(probe);
          const danger = getComputedStyle(probe).color;
          probe.remove();
          const style = getComputedStyle(bar);
          const outline = style.outlineStyle === 'none' ? 'none' : `${style.outlineStyle} ${style.outlineWidth} ${style.outlineOffset}`;
          return { opacity: style.opacity, outline, outlineIsDanger: outline !== 'none' && style.outlineColor === danger };
        }, cardId);
      const cases = [
        { card: 'done', expected: { opacity: '0.5', outline: 'none', outlineIsDanger: false } },
        { card: 'late', expected: { opacity: '1', outline: 'solid 2px -2px', outlineIsDanger: true } },
        { card: 'k1', expected: { opacity: '1', outline: 'none', outlineIsDanger: false } },
      ];
      for (const { card, expected } of cases) assert.deepEqual(await read(card), expected, card);
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }

  it('lays a board out three columns to a row in the light colours of the export, in either theme', async () => {
    const seen = {};
    for (const theme of ['light', 'dark']) {
      const app = await browser.openApp({ init: [boardsScript, prefsScript(theme)] });
      const { page } = app;
      await selectView(page, 'Tableaux Kanban');
      await page.locator('.kanban-view .kanban-column').first().waitFor();
      await recordPrintBoard(page);
      await downloadPdf(page, () => page.locator('.kanban-actions').getByRole('button', { name: 'Exporter en PDF' }).click());
      seen[theme] = await page.evaluate(() => window.__printBoard);
      assert.ok(seen[theme], `${theme}: the document was laid out`);
      await app.close();
    }
    const { columns, width } = seen.dark;
    assert.equal(columns.length, 5);
    const rows = [...new Set(columns.map((col) => col.y))];
    assert.equal(rows.length, 2, JSON.stringify(columns));
    assert.deepEqual(
      columns.map((col) => rows.indexOf(col.y)),
      [0, 0, 0, 1, 1],
    );
    assert.equal(columns[3].x, columns[0].x, 'the fourth column starts a new row');
    for (const col of columns.slice(0, 3)) assert.ok(col.width >= width * 0.3 && col.width < width / 3, JSON.stringify(col));
    assert.deepEqual(seen.dark.colours, seen.light.colours);
    assert.deepEqual(seen.dark.colours, {
      doc: 'rgb(255, 255, 255)',
      text: 'rgb(26, 29, 36)',
      column: 'rgb(213, 217, 224)',
      card: 'rgb(213, 217, 224)',
      count: 'rgb(138, 146, 163)',
      body: 'rgb(90, 98, 115)',
    });
  });
});
