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
    const first = card(page, 'Carte 0-a');
    const last = card(page, `Carte ${WIDE - 1}-b`);
    await first.waitFor();
    assert.equal(await last.count(), 0, 'no card of the last column before the row is scrolled');
    assert.equal(await page.locator('.kanban-column').count(), WIDE, 'every column keeps its head');
    assert.equal(await column(page, `Colonne ${WIDE - 1}`).locator('.kanban-col-count').textContent(), '2');

    await page.locator('.kanban-columns').evaluate((row) => {
      row.scrollLeft = row.scrollWidth;
    });
    await last.waitFor();
    await first.waitFor({ state: 'detached' });
    await last.click();
    await page.getByRole('dialog', { name: 'Modifier la carte' }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
