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
