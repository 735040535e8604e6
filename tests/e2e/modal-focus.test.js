import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';

const TABS_TRIED = 7;

/** Where the focus is: inside the given dialog, or the label of what holds it outside. */
function focusPlace(page, selector) {
  return page.evaluate((sel) => {
    const el = document.activeElement;
    if (document.querySelector(sel)?.contains(el)) return 'inside';
    return `outside: ${el?.tagName} ${el?.getAttribute('aria-label') ?? el?.textContent?.slice(0, 30)}`;
  }, selector);
}

describe('modal overlays keep the keyboard and the pointer', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function notesApp() {
    const app = await browser.openApp();
    await selectView(app.page, 'Notes');
    await sidebarNote(app.page, 'Bienvenue dans Orvanne Notes').waitFor();
    return app;
  }

  async function openFolderPrompt(page) {
    await page.locator('.sidebar-header').getByRole('button', { name: 'Nouveau dossier' }).click();
    const prompt = page.getByRole('dialog', { name: 'Nouveau dossier' });
    await prompt.waitFor();
    return prompt;
  }

  for (const key of ['Tab', 'Shift+Tab']) {
    it(`keeps ${key} inside a prompt, where Escape still cancels it`, async () => {
      const app = await notesApp();
      const { page } = app;
      const prompt = await openFolderPrompt(page);
      await page.keyboard.type('Jamais créé');
      const seen = [];
      for (let i = 0; i < TABS_TRIED; i += 1) {
        await page.keyboard.press(key);
        seen.push(await focusPlace(page, '.dialog-card'));
      }
      assert.deepEqual(seen, Array(TABS_TRIED).fill('inside'));

      await page.keyboard.press('Escape');
      await prompt.waitFor({ state: 'detached' });
      assert.equal(await page.locator('.sidebar .tree-item', { hasText: 'Jamais créé' }).count(), 0);
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }

  it('brings a focus that escapes to the page back into the dialog', async () => {
    const app = await notesApp();
    const { page } = app;
    const prompt = await openFolderPrompt(page);
    await page.locator('.left-rail .rail-btn').first().evaluate((button) => button.focus());
    assert.equal(await focusPlace(page, '.dialog-card'), 'inside');
    await page.keyboard.press('Escape');
    await prompt.waitFor({ state: 'detached' });
    await app.close();
  });

  it('keeps Tab inside the palette', async () => {
    const app = await notesApp();
    const { page } = app;
    await page.keyboard.press('Control+k');
    const palette = page.getByRole('dialog', { name: 'Palette de commandes' });
    await palette.waitFor();
    await page.getByRole('textbox', { name: 'Palette de commandes' }).fill('nouv');
    const seen = [];
    for (let i = 0; i < TABS_TRIED; i += 1) {
      await page.keyboard.press('Shift+Tab');
      seen.push(await focusPlace(page, '.palette'));
    }
    assert.deepEqual(seen, Array(TABS_TRIED).fill('inside'));
    await page.keyboard.press('Escape');
    await palette.waitFor({ state: 'detached' });
    await app.close();
  });

  it('keeps the palette and its query when a selection in the field is released over the backdrop', async () => {
    const app = await notesApp();
    const { page } = app;
    await page.keyboard.press('Control+k');
    const palette = page.getByRole('dialog', { name: 'Palette de commandes' });
    const field = page.getByRole('textbox', { name: 'Palette de commandes' });
    await field.fill('nouvelle note');

    const box = await field.boundingBox();
    const viewport = page.viewportSize();
    const corner = { x: viewport.width - 20, y: viewport.height - 20 };
    await page.mouse.move(box.x + 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 4, box.y + box.height / 2, { steps: 4 });
    await page.mouse.move(corner.x, corner.y, { steps: 4 });
    await page.mouse.up();

    assert.equal(await palette.isVisible(), true);
    assert.equal(await field.inputValue(), 'nouvelle note');
    assert.deepEqual(await field.evaluate((el) => [el.selectionStart, el.selectionEnd]), [0, 'nouvelle note'.length], 'the drag selected the query');

    // A press that starts and ends on the backdrop still closes it.
    await page.mouse.click(corner.x, corner.y);
    await palette.waitFor({ state: 'detached' });
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
