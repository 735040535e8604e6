import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { readTabs, selectView, sidebarNote } from './support/frame.js';

const WELCOME = 'Bienvenue dans Orvanne Notes';
const GUIDE = "Guide d'Orvanne Notes";

describe('first start', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('seeds the templates folder with the meeting template and the two root notes, and opens the welcome note', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await selectView(page, 'Notes');
    await page.locator('.note-tab', { hasText: WELCOME }).waitFor();
    assert.deepEqual(await readTabs(page), [{ title: WELCOME, active: true }]);
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), WELCOME);

    const folder = page.locator('.sidebar .tree-item.folder[title="Modèles"]');
    assert.equal(await folder.count(), 1);
    await folder.click();
    const inFolder = await page.locator('.sidebar [role="group"] .tree-item.note').evaluateAll((rows) => rows.map((r) => r.title));
    assert.deepEqual(inFolder, ['Réunion']);
    assert.equal(await sidebarNote(page, WELCOME).count(), 1);
    assert.equal(await sidebarNote(page, GUIDE).count(), 1);
    assert.equal(await page.locator('.sidebar .tree-item.note').count(), 3);

    await app.reload();
    await selectView(page, 'Notes');
    await page.locator('.note-tab', { hasText: WELCOME }).waitFor();
    await page.locator('.sidebar .tree-item.folder[title="Modèles"]').click();
    assert.equal(await page.locator('.sidebar .tree-item.folder').count(), 1, 'a second start seeds nothing');
    assert.equal(await page.locator('.sidebar .tree-item.note').count(), 3, 'a second start seeds nothing');
    await app.close();
  });

  it('empties, at the next start, a tab whose note no longer exists', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, WELCOME).waitFor();
    await page.evaluate(() => {
      const { tabs } = JSON.parse(localStorage.getItem('orvanne.tabs2'));
      localStorage.setItem('orvanne.tabs2', JSON.stringify({ tabs: ['note-effacee', ...tabs], active: 0 }));
    });
    await app.reload();
    await selectView(page, 'Notes');
    await page.locator('.note-tab', { hasText: WELCOME }).waitFor();
    assert.deepEqual(await readTabs(page), [
      { title: 'Nouvel onglet', active: true },
      { title: WELCOME, active: false },
    ]);
    await page.locator('.empty-card').waitFor();
    await app.close();
  });

  it('tells the user once when the local database cannot be opened, and keeps working in memory', async () => {
    const breakIndexedDb = () => {
      IDBFactory.prototype.open = function open() {
        const request = {};
        setTimeout(() => {
          request.error = new DOMException('Stockage refusé', 'InvalidStateError');
          request.onerror?.({ target: request });
        });
        return request;
      };
    };
    const app = await browser.openApp({ init: [breakIndexedDb] });
    const { page } = app;
    const dialog = page.getByRole('alertdialog', { name: 'Stockage local indisponible' });
    await dialog.waitFor();
    assert.match(await dialog.innerText(), /Vos notes ne pourront pas être conservées après la fermeture de la page\./);
    await dialog.getByRole('button', { name: 'OK' }).click();
    await dialog.waitFor({ state: 'detached' });

    await selectView(page, 'Notes');
    assert.equal(await page.locator('.sidebar .tree-item').count(), 0, 'nothing is seeded');
    await page.locator('.empty-card .primary-btn').click();
    await page.getByRole('textbox', { name: 'Titre de la note' }).waitFor();
    assert.equal(await page.getByRole('alertdialog').count(), 0, 'the warning is shown once');
    const logged = app.consoleMessages.filter((m) => m.type === 'error' && m.text.startsWith('Stockage local indisponible'));
    assert.equal(logged.length, 1, 'the error is logged once');
    await app.close();
  });
});
