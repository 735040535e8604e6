import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { foreignNoteUpdate, storeUpdate } from './support/foreign-notes.js';

const NOTE_ID = '0f0e0d0c-0b0a-4909-8807-060504030201';
const TITLE = "Venue d'ailleurs";

describe('a note whose dates are out of range', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  for (const dates of [
    { createdAt: 1e300, updatedAt: 1e300 },
    { createdAt: -1e16, updatedAt: 1e300 },
  ]) {
    it(`shows the note with its context panel at every start (created ${dates.createdAt}, modified ${dates.updatedAt})`, async () => {
      const app = await browser.openApp();
      const { page } = app;
      await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
      await page.evaluate(storeUpdate, foreignNoteUpdate({ id: NOTE_ID, title: TITLE, text: '# Arrivée\n\nquatre mots en tout', ...dates }));
      // The note stays open in its tab with the panel, as after any earlier visit.
      await page.evaluate((id) => {
        localStorage.setItem('orvanne.view', 'notes');
        localStorage.setItem('orvanne.tabs2', JSON.stringify({ tabs: [id], active: 0 }));
      }, NOTE_ID);

      for (let start = 0; start < 2; start++) {
        await app.reload();
        await page.locator('.note-tab.active', { hasText: TITLE }).waitFor();
        assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), TITLE);
        const values = page.locator('aside.right-panel .meta-list dd');
        await values.nth(2).waitFor();
        assert.deepEqual(await values.allInnerTexts(), ['—', '—', '6']);
        assert.equal(await page.locator('.saved-indicator').innerText(), 'Enregistré · —');
        await sidebarNote(page, TITLE).waitFor();
        assert.equal(await page.locator('[role="alert"].error-boundary').count(), 0);
      }
      assert.deepEqual(app.errors, []);
      await app.close();
    });
  }
});
