import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { importNotes, openWithPalette } from './support/notes.js';
import { rowMenu } from './support/sidebar.js';

const panel = (page) => page.locator('aside.right-panel');

async function deleteFromSidebar(page, title) {
  await rowMenu(sidebarNote(page, title), 'Supprimer définitivement');
  const dialog = page.getByRole('dialog', { name: 'Supprimer la note ?' });
  await dialog.getByRole('button', { name: 'Supprimer', exact: true }).click();
  await dialog.waitFor({ state: 'detached' });
}

const archiveFromSidebar = (page, title) => rowMenu(sidebarNote(page, title), 'Archiver');

describe('backlinks of the open note', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  for (const [change, leave] of [
    ['deleted', deleteFromSidebar],
    ['archived', archiveFromSidebar],
  ]) {
    it(`drops the linking note from the panel once it is ${change}, and the open note stays`, async () => {
      const app = await browser.openApp();
      const { page } = app;
      await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
      await importNotes(page, {
        'Cible.md': '# Cible\n',
        'Source.md': 'Voir [[Cible]].\n',
        'Autre.md': 'Aussi [[cible]].\n',
      });
      await openWithPalette(page, 'Cible');
      const titles = panel(page).locator('.backlink .backlink-title');
      await panel(page).locator('.section-title', { hasText: 'Liens entrants (2)' }).waitFor();

      await leave(page, 'Source');
      await panel(page).locator('.section-title', { hasText: 'Liens entrants (1)' }).waitFor();
      assert.deepEqual(await titles.allInnerTexts(), ['Autre']);

      await titles.first().click();
      await page.locator('.note-tab.active', { hasText: 'Autre' }).waitFor();
      assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Autre');
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }
});
