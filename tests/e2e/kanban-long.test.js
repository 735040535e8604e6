import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { card, cardRecord, column, dragOnto, foreignBoardScript, openKanban, rawArray, rawMap } from './support/kanban.js';

const LONG = 150;

/** A board with one long column and a short one. */
const longBoard = foreignBoardScript((boards) => {
  const columns = rawArray([
    rawMap({ id: 'col-long', title: 'Longue', color: '', cards: rawArray(Array.from({ length: LONG }, (_, i) => cardRecord(`Carte ${i}`))) }),
    rawMap({ id: 'col-short', title: 'Courte', color: '', cards: rawArray([cardRecord('Seule')]) }),
  ]);
  boards.set('board-long', rawMap({ id: 'board-long', name: 'Long', createdAt: 1, columns }));
});

const WIDE = 14;

/** A board of more columns than the window shows, two cards each. */
const wideBoard = foreignBoardScript((boards) => {
  const columns = rawArray(
    Array.from({ length: WIDE }, (_, c) =>
      rawMap({ id: `col-${c}`, title: `Colonne ${c}`, color: '', cards: rawArray([cardRecord(`Carte ${c}-a`), cardRecord(`Carte ${c}-b`)]) }),
    ),
  );
  boards.set('board-wide', rawMap({ id: 'board-wide', name: 'Large', createdAt: 1, columns }));
});

describe('a long column', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('brings every card into view as it scrolls, and its last card can be dragged away', async () => {
    const app = await browser.openApp({ init: [longBoard] });
    const { page } = app;
    await openKanban(page);
    await page.getByRole('button', { name: 'Indicateurs' }).click();
    const long = column(page, 'Longue');
    assert.equal(await long.locator('.kanban-col-count').textContent(), String(LONG));
    const list = long.locator('.kanban-cards');
    const last = card(page, `Carte ${LONG - 1}`);
    // Scrolled to its end again and again, as a user does, until the last card shows.
    await page.waitForFunction(
      ([selector, title]) => {
        const cards = document.querySelector(selector);
        cards.scrollTop = cards.scrollHeight;
        return [...cards.querySelectorAll('.kanban-card-title')].some((node) => node.textContent === title);
      },
      ['.kanban-column[aria-label="Longue"] .kanban-cards', `Carte ${LONG - 1}`],
      { polling: 100 },
    );
    const titles = await list.locator('.kanban-card-title').allTextContents();
    assert.deepEqual(titles, Array.from({ length: LONG }, (_, i) => `Carte ${i}`), 'every card once, in order');

    await last.scrollIntoViewIfNeeded();
    await dragOnto(page, last, card(page, 'Seule'), 'upper');
    await page.waitForFunction(
      () => [...document.querySelectorAll('.kanban-column[aria-label="Courte"] .kanban-card-title')].map((node) => node.textContent).join('|') === 'Carte 149|Seule',
    );
    assert.equal(await long.locator('.kanban-col-count').textContent(), String(LONG - 1));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('puts the cards of columns far out of the row view in the page as the row scrolls to them', async () => {
    const app = await browser.openApp({ init: [wideBoard] });
    const { page } = app;
    await openKanban(page);
    // The first column stays in the page (Tab into the row lands on it): the second one goes.
    const second = card(page, 'Carte 1-a');
    const last = card(page, `Carte ${WIDE - 1}-b`);
    await second.waitFor();
    assert.equal(await last.count(), 0, 'no card of the last column before the row is scrolled');

    await page.locator('.kanban-columns').evaluate((row) => {
      row.scrollLeft = row.scrollWidth;
    });
    await last.waitFor();
    await second.waitFor({ state: 'detached' });
    assert.equal(await column(page, `Colonne ${WIDE - 1}`).locator('.kanban-col-count').textContent(), '2');
    await last.click();
    await page.getByRole('dialog', { name: 'Modifier la carte' }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps every column in its place and the row as wide, whichever columns are in the page', async () => {
    const app = await browser.openApp({ init: [wideBoard] });
    const { page } = app;
    await openKanban(page);
    await card(page, 'Carte 0-a').waitFor();
    const row = page.locator('.kanban-columns');
    // Where each column in the page lies in the row's scrolled content, by its number, and the row's width.
    const places = () =>
      row.evaluate((node) => ({
        width: node.scrollWidth,
        lefts: [...node.querySelectorAll('.kanban-column')].map((col) => [
          Number(col.getAttribute('aria-label').split(' ')[1]),
          col.getBoundingClientRect().left - node.getBoundingClientRect().left + node.scrollLeft,
        ]),
      }));
    const start = await places();
    assert.ok(start.lefts.length < WIDE, 'the columns far from the view are left out');
    const [[, left0], [, left1]] = start.lefts;
    const pitch = left1 - left0;
    for (const at of [Math.round(start.width / 3), Math.round(start.width / 2), start.width]) {
      await row.evaluate((node, x) => {
        node.scrollLeft = x;
      }, at);
      await page.waitForFunction(
        ([x]) => {
          const node = document.querySelector('.kanban-columns');
          const view = node.getBoundingClientRect();
          const visible = [...node.querySelectorAll('.kanban-column')].filter((col) => {
            const box = col.getBoundingClientRect();
            return box.right > view.left && box.left < view.right;
          });
          return Math.abs(node.scrollLeft - Math.min(x, node.scrollWidth - node.clientWidth)) < 1 && visible.length > 0;
        },
        [at],
      );
      const now = await places();
      assert.equal(now.width, start.width, 'the row keeps its width');
      for (const [number, left] of now.lefts) assert.ok(Math.abs(left - (left0 + number * pitch)) < 0.5, `column ${number} at ${left}`);
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('gives Tab into a row scrolled to its end to the first column, as a row of every column would', async () => {
    const app = await browser.openApp({ init: [wideBoard] });
    const { page } = app;
    await openKanban(page);
    await page.locator('.kanban-columns').evaluate((node) => {
      node.scrollLeft = node.scrollWidth;
    });
    await card(page, `Carte ${WIDE - 1}-b`).waitFor();
    await page.getByRole('button', { name: 'Supprimer le tableau' }).focus();
    // Tab until the focus is in the row (the indicator strip may take it once on the way).
    const inRow = () => page.evaluate(() => document.activeElement.closest('.kanban-columns') !== null);
    for (let presses = 0; presses < 4 && !(await inRow()); presses += 1) await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement.closest('.kanban-column')?.dataset.columnId ?? null);
    assert.equal(focused, 'col-0');
    await page.waitForFunction(() => document.querySelector('.kanban-columns').scrollLeft === 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps the column holding the focus in the page when the row scrolls away from it', async () => {
    const app = await browser.openApp({ init: [wideBoard] });
    const { page } = app;
    await openKanban(page);
    const add = column(page, 'Colonne 0').getByRole('button', { name: 'Ajouter une carte' });
    await add.click();
    const field = column(page, 'Colonne 0').locator('.kanban-add-card input');
    await field.fill('Pas perdue');
    await page.locator('.kanban-columns').evaluate((node) => {
      node.scrollLeft = node.scrollWidth;
    });
    await card(page, `Carte ${WIDE - 1}-b`).waitFor();
    assert.equal(await field.inputValue(), 'Pas perdue');
    assert.ok(await field.evaluate((node) => node === document.activeElement), 'the field keeps the focus');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
