import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { importNotes } from './support/notes.js';

const WELCOME = 'Bienvenue dans Orvanne Notes';
const GUIDE = "Guide d'Orvanne Notes";
const COUNT = 300;
const lot = (i) => `Lot ${String(i).padStart(3, '0')}`;
const LOTS = Array.from({ length: COUNT }, (_, i) => lot(i));

/** The titles of the note rows rendered in the "Notes" section. */
const renderedRootNotes = (page) =>
  page.locator('.sidebar-scroll section:has(> h3:text-is("Notes")) > .tree-item.note').evaluateAll((rows) => rows.map((row) => row.title));

describe('sidebar with many notes', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function appWithLots() {
    const app = await browser.openApp({ init: [() => localStorage.setItem('orvanne.view', 'notes')] });
    await sidebarNote(app.page, WELCOME).waitFor();
    await importNotes(app.page, Object.fromEntries(LOTS.map((title) => [`${title}.md`, `# ${title}\n`])));
    await sidebarNote(app.page, lot(0)).waitFor();
    return app;
  }

  it('lists every note when scrolled through, rendering only the rows near the view', async () => {
    const app = await appWithLots();
    const { page } = app;
    const nav = page.locator('.sidebar-scroll');
    const seen = [];
    let mostRendered = 0;
    for (let step = 0; ; step += 1) {
      const rendered = await renderedRootNotes(page);
      mostRendered = Math.max(mostRendered, rendered.length);
      for (const title of rendered) if (!seen.includes(title)) seen.push(title);
      const atEnd = await nav.evaluate((el) => el.scrollTop + el.clientHeight >= el.scrollHeight - 1);
      if (atEnd) break;
      assert.ok(step < 200, 'the tree scrolls to its end');
      await nav.evaluate((el) => {
        el.scrollTop += el.clientHeight / 2;
      });
      // The rows follow the scroll before the next frame is painted.
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
    assert.deepEqual(seen, [WELCOME, GUIDE, ...LOTS]);
    assert.ok(mostRendered < COUNT / 2, `${mostRendered} rows rendered at once`);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('selects a Shift-click range over rows that were never rendered, and Tab goes from row to row', async () => {
    const app = await appWithLots();
    const { page } = app;
    await sidebarNote(page, lot(0)).click();
    await page.locator('.sidebar-scroll').evaluate((el) => {
      el.scrollTop = el.scrollHeight;
    });
    await sidebarNote(page, lot(COUNT - 1)).click({ modifiers: ['Shift'] });
    assert.equal(await page.locator('.selection-bar .sel-count').textContent(), `${COUNT} notes sélectionnés`);
    await page.keyboard.press('Escape');

    await page.locator('.sidebar-scroll').evaluate((el) => {
      el.scrollTop = 0;
    });
    await sidebarNote(page, lot(0)).focus();
    for (let i = 1; i <= 60; i += 1) {
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement?.title), lot(i));
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('selects by a marquee the rows it covers while the tree scrolls under it, rendered or not', async () => {
    const app = await appWithLots();
    const { page } = app;
    const nav = page.locator('.sidebar-scroll');
    await nav.evaluate((el) => {
      el.scrollTop = el.scrollHeight;
    });
    const box = await nav.boundingBox();
    // The padding under the last section is empty space.
    const start = { x: box.x + box.width / 2, y: box.y + box.height - 4 };
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x, start.y - 40, { steps: 4 });
    await nav.evaluate((el) => {
      el.scrollTop = 0;
    });
    await page.mouse.move(start.x, box.y + 4, { steps: 4 });
    await page.mouse.up();
    assert.equal(await page.locator('.selection-bar .sel-count').textContent(), `1 dossier · ${COUNT + 2} notes sélectionnés`);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});

