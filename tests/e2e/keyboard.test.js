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

  describe('context menus', () => {
    it('opens a sidebar row menu with Shift+F10 and the menu key, walks it, runs items with Enter and Space, closes with Escape', async () => {
      const app = await browser.openApp();
      const { page } = app;
      const row = sidebarNote(page, WELCOME);
      await row.focus();
      await page.keyboard.press('Shift+F10');
      await page.getByRole('menu').waitFor();
      assert.equal(await focused(page), 'menuitem Épingler');
      const walk = [
        ['ArrowDown', 'menuitem Ajouter aux favoris'],
        ['ArrowDown', 'menuitem Exporter en .md'],
        // The separator is skipped.
        ['ArrowDown', 'menuitem Archiver'],
        ['End', 'menuitem Supprimer définitivement'],
        ['ArrowDown', 'menuitem Épingler'],
        ['ArrowUp', 'menuitem Supprimer définitivement'],
        ['Home', 'menuitem Épingler'],
      ];
      for (const [key, expected] of walk) {
        await page.keyboard.press(key);
        assert.deepEqual([key, await focused(page)], [key, expected]);
      }
      await page.keyboard.press('Escape');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      assert.equal(await row.evaluate((el) => el === document.activeElement), true);

      await page.keyboard.press('Shift+F10');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Enter');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      await page.keyboard.press('ContextMenu');
      await page.getByRole('menuitem', { name: 'Retirer des favoris' }).waitFor();
      await page.keyboard.press('Space');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      await row.first().focus();
      await page.keyboard.press('Shift+F10');
      await page.getByRole('menuitem', { name: 'Désépingler' }).waitFor();
      await page.keyboard.press('Tab');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      assert.deepEqual(app.errors, []);
      await app.close();
    });

    it("opens the note's menu from its button, runs an item with Enter and gives the focus back on Escape", async () => {
      const app = await browser.openApp();
      const { page } = app;
      await openWithPalette(page, WELCOME);
      const more = page.getByRole('button', { name: "Plus d'actions" });
      await more.focus();
      await page.keyboard.press('Enter');
      await page.getByRole('menu').waitFor();
      assert.equal(await focused(page), 'menuitem Historique des versions…');
      await page.keyboard.press('End');
      assert.equal(await focused(page), 'menuitem Supprimer définitivement');
      await page.keyboard.press('Escape');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      assert.equal(await more.evaluate((el) => el === document.activeElement), true);

      await page.keyboard.press('Enter');
      await page.keyboard.press('Enter');
      await page.getByRole('dialog', { name: /Historique/ }).waitFor();
      await app.close();
    });

    it("chooses a column's colour from its pop-over with the arrows and Enter", async () => {
      const app = await browser.openApp();
      const { page } = app;
      await openKanban(page);
      await page.getByRole('button', { name: 'Créer un tableau' }).click();
      const prompt = page.getByRole('dialog', { name: 'Nouveau tableau' });
      await prompt.getByRole('textbox').fill('Plan');
      await page.keyboard.press('Enter');
      const dot = page.locator('.kanban-col-dot').first();
      await dot.focus();
      await page.keyboard.press('Enter');
      await page.getByRole('menu', { name: 'Couleur de statut' }).waitFor();
      const first = await focused(page);
      await page.keyboard.press('ArrowRight');
      const second = await focused(page);
      assert.notEqual(first, second);
      await page.keyboard.press('Escape');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      assert.equal(await dot.evaluate((el) => el === document.activeElement), true);

      await page.keyboard.press('Enter');
      await page.keyboard.press('End');
      const last = (await focused(page)).replace('menuitem ', '');
      await page.keyboard.press('Enter');
      await page.getByRole('menu').waitFor({ state: 'detached' });
      assert.equal(await dot.evaluate((el) => el === document.activeElement), true);
      assert.equal(await page.locator('.kanban-swatch').count(), 0);
      await dot.click();
      assert.equal(await page.locator('.kanban-swatch.active').getAttribute('aria-label'), last);
      await app.close();
    });
  });

  describe('Ctrl+Alt with a letter', () => {
    it('Ctrl+Alt+N creates a note and Ctrl+Alt+K opens the palette', async () => {
      const app = await browser.openApp();
      const { page } = app;
      // The first start's notes listed first: a count taken before them would not be the one to grow.
      await sidebarNote(page, WELCOME).waitFor();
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
