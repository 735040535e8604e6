import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { importNotes, openWithPalette } from './support/notes.js';

const TAB_COUNT = 20;

/** How far a tab lies inside the strip's box: 'inside', or by how many pixels it sticks out. */
function placeInStrip(page, index) {
  return page.evaluate((i) => {
    const strip = document.querySelector('.note-tabs').getBoundingClientRect();
    const tab = document.querySelectorAll('.note-tab')[i].getBoundingClientRect();
    if (tab.left >= strip.left - 0.5 && tab.right <= strip.right + 0.5) return 'inside';
    return `out by ${Math.round(Math.max(strip.left - tab.left, tab.right - strip.right))} px`;
  }, index);
}

const stripScroll = (page) => page.locator('.note-tabs').evaluate((strip) => strip.scrollLeft);

describe('a full tab strip on a wide screen', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 1280, height: 800 } });
  });
  after(() => browser?.close());

  it('shows the last opened of twenty tabs, scrolls with the wheel, and follows the active tab', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await selectView(page, 'Notes');
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    for (let i = 1; i < TAB_COUNT; i += 1) {
      await page.keyboard.press('Control+t');
      await page.keyboard.press('Control+n');
      await page.getByRole('textbox', { name: 'Titre de la note' }).fill(`Onglet numéro ${i} au titre assez long`);
    }
    const tabs = page.locator('.note-tab');
    assert.equal(await tabs.count(), TAB_COUNT);
    assert.equal(await page.locator('.note-tabs').evaluate((strip) => strip.scrollWidth > strip.clientWidth * 3), true);
    assert.equal(await page.locator('.note-tabs').evaluate((strip) => getComputedStyle(strip).scrollbarWidth), 'thin');
    assert.equal(await placeInStrip(page, TAB_COUNT - 1), 'inside');

    const strip = await page.locator('.note-tabs').boundingBox();
    await page.mouse.move(strip.x + strip.width / 2, strip.y + strip.height / 2);
    const before = await stripScroll(page);
    await page.mouse.wheel(0, -300);
    await page.waitForFunction((start) => document.querySelector('.note-tabs').scrollLeft < start, before);
    await page.mouse.wheel(0, -1e5);
    await page.waitForFunction(() => document.querySelector('.note-tabs').scrollLeft === 0);
    assert.equal(await placeInStrip(page, 0), 'inside');

    // The first tab, chosen while at the start of the strip, then a new tab at its far end.
    await tabs.first().click();
    await page.keyboard.press('Control+t');
    await page.locator('.note-tab.active.empty').waitFor();
    assert.equal(await placeInStrip(page, TAB_COUNT), 'inside');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});

const LONG_WORD = `Ligne_sans_espace_${'x'.repeat(220)}`;
const LONG_CODE = `const valeur = "${'y'.repeat(160)}";`;
const NOTE = `${LONG_WORD} puis des mots ordinaires qui doivent revenir à la ligne dans l’écran.\n\n\`\`\`js\n${LONG_CODE}\n\`\`\`\n\nFin.\n`;

describe('a note on a 375-pixel phone screen', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser({ viewport: { width: 375, height: 812 } });
  });
  after(() => browser?.close());

  it('wraps a long line and a long code line inside the screen and shows the header chips whole', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Très longue.md': NOTE });
    await openWithPalette(page, 'Très longue');
    await page.locator('.cm-lp-block .code-block').waitFor();

    const layout = await page.evaluate(() => {
      const width = window.innerWidth;
      const outside = (selector) =>
        [...document.querySelectorAll(selector)]
          .filter((el) => {
            const box = el.getBoundingClientRect();
            return box.left < 0 || box.right > width + 0.5;
          })
          .map((el) => el.className);
      const scroller = document.querySelector('.editor-host .cm-scroller');
      const clipped = (selector) => [...document.querySelectorAll(selector)].filter((el) => el.scrollWidth > el.clientWidth).map((el) => el.className);
      return {
        pageFits: document.scrollingElement.scrollWidth <= width,
        editorOverflow: scroller.scrollWidth - scroller.clientWidth,
        linesOutside: outside('.cm-content, .cm-line, .cm-lp-block, .cm-lp-block pre'),
        chipsOutside: outside('.note-header-top .breadcrumb-path, .note-header-top .saved-indicator, .note-actions .icon-btn'),
        chipsClipped: clipped('.note-header-top .breadcrumb-path, .note-header-top .saved-indicator'),
      };
    });
    assert.deepEqual(layout, { pageFits: true, editorOverflow: 0, linesOutside: [], chipsOutside: [], chipsClipped: [] });
    assert.equal(await page.locator('.breadcrumb-path').innerText(), 'Racine');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('gives every field, text area and list 16px text whatever the screen\'s own rule, and the note title 22px', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Très longue.md': NOTE });
    await openWithPalette(page, 'Très longue');
    await page.locator('.props-add').click();
    await page.locator('.props-panel select').first().waitFor();
    await page.keyboard.press('Control+k');
    await page.getByRole('textbox', { name: 'Palette de commandes' }).waitFor();
    const sizes = await page.evaluate(() =>
      [...document.querySelectorAll('input:not([type="checkbox"]):not([type="radio"]):not([type="file"]), textarea, select')].map(
        (field) => `${field.tagName.toLowerCase()} ${field.getAttribute('aria-label') ?? field.className}: ${getComputedStyle(field).fontSize}`,
      ),
    );
    for (const wanted of ['input Recherche plein texte', 'input Palette de commandes', 'input Nom de la propriété', 'select']) {
      assert.ok(sizes.some((line) => line.startsWith(wanted)), `${wanted} in ${sizes.join(', ')}`);
    }
    assert.deepEqual(sizes.filter((line) => !line.endsWith(': 16px')), ['input Titre de la note: 22px']);
    await app.close();
  });
});
