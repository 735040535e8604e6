// The frame from the keyboard alone: the palette over a dialog, the context menus, Ctrl+Alt shortcuts.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { openKanban } from './support/kanban.js';
import { openWithPalette } from './support/notes.js';
import { sidebarFolder } from './support/sidebar.js';

const WELCOME = 'Bienvenue dans Orvanne Notes';

/** What has the keyboard focus: its class, role or tag and its accessible label or text. */
function focused(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return 'body';
    return `${el.getAttribute('role') ?? el.tagName.toLowerCase()} ${el.getAttribute('aria-label') ?? el.textContent.trim()}`;
  });
}

/** Whether the palette is what is drawn at the middle of its own box (nothing covers it). */
function paletteOnTop(page) {
  return page.evaluate(() => {
    const box = document.querySelector('.palette').getBoundingClientRect();
    return Boolean(document.elementFromPoint(box.x + box.width / 2, box.y + 20)?.closest('.palette'));
  });
}

describe('the frame from the keyboard', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  describe('Ctrl+K while a dialog waits for an answer', () => {
    it('puts the palette over the folder prompt; Escape gives the prompt back, which still names the folder', async () => {
      const app = await browser.openApp();
      const { page } = app;
      await page.locator('.sidebar-header').getByRole('button', { name: 'Nouveau dossier' }).click();
      const prompt = page.getByRole('dialog', { name: 'Nouveau dossier' });
      await prompt.getByRole('textbox').waitFor();
      await page.keyboard.press('Control+k');
      const field = page.getByRole('textbox', { name: 'Palette de commandes' });
      await field.waitFor();
      assert.equal(await focused(page), 'input Palette de commandes');
      assert.equal(await paletteOnTop(page), true);
      await page.keyboard.type('zzz');
      assert.equal(await field.inputValue(), 'zzz');
      assert.equal(await prompt.getByRole('textbox').inputValue(), '');

      await page.keyboard.press('Escape');
      await page.locator('.palette').waitFor({ state: 'detached' });
      assert.equal(await prompt.isVisible(), true);
      assert.equal(await prompt.getByRole('textbox').evaluate((el) => el === document.activeElement), true);
      await page.keyboard.type('Projets');
      await page.keyboard.press('Enter');
      await sidebarFolder(page, 'Projets').waitFor();
      assert.deepEqual(app.errors, []);
      await app.close();
    });

    it('puts the palette over a confirmation, and Escape closes it even with the focus on the page', async () => {
      const app = await browser.openApp();
      const { page } = app;
      await sidebarNote(page, WELCOME).click({ button: 'right' });
      await page.getByRole('menuitem', { name: 'Supprimer' }).click();
      const confirm = page.getByRole('dialog', { name: /Supprimer/ });
      await confirm.waitFor();
      await page.keyboard.press('Control+k');
      await page.getByRole('textbox', { name: 'Palette de commandes' }).waitFor();
      assert.equal(await focused(page), 'input Palette de commandes');
      assert.equal(await paletteOnTop(page), true);

      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.press('Escape');
      await page.locator('.palette').waitFor({ state: 'detached' });
      // The confirmation is still there, and the next Escape cancels it: nothing is deleted.
      assert.equal(await confirm.isVisible(), true);
      await page.keyboard.press('Escape');
      await confirm.waitFor({ state: 'detached' });
      assert.equal(await sidebarNote(page, WELCOME).count(), 1);
      await app.close();
    });
  });

  describe('Ctrl+Alt with a letter', () => {
    it('Ctrl+Alt+N creates a note and Ctrl+Alt+K opens the palette', async () => {
      const app = await browser.openApp();
      const { page } = app;
      const rows = page.locator('.sidebar .tree-item.note');
      const before = await rows.count();
      await page.keyboard.press('Control+Alt+n');
      await page.waitForFunction((count) => document.querySelectorAll('.sidebar .tree-item.note').length === count + 1, before);
      await page.keyboard.press('Control+Alt+k');
      await page.getByRole('textbox', { name: 'Palette de commandes' }).waitFor();
      await app.close();
    });
  });
});
