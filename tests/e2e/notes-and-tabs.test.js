import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { closeTabAt, newNoteFromEmptyCard, readTabs, selectView, sidebarNote } from './support/frame.js';

describe('notes and tabs', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  /** An app in the notes view with the seeded welcome tab closed: one empty tab. */
  async function emptyNotesView() {
    const app = await browser.openApp();
    await selectView(app.page, 'Notes');
    await app.page.locator('.note-tab', { hasText: 'Bienvenue dans Orvanne Notes' }).waitFor();
    await closeTabAt(app.page, 0);
    return app;
  }

  it('keeps a note created from the empty card, renamed, with its tab across a reload', async () => {
    const app = await emptyNotesView();
    const { page } = app;
    await newNoteFromEmptyCard(page, 'Compte rendu');
    await sidebarNote(page, 'Compte rendu').waitFor();
    assert.deepEqual(await readTabs(page), [{ title: 'Compte rendu', active: true }]);

    await app.reload();
    await page.getByRole('textbox', { name: 'Titre de la note' }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Compte rendu');
    assert.deepEqual(await readTabs(page), [{ title: 'Compte rendu', active: true }]);
    assert.equal(await sidebarNote(page, 'Compte rendu').count(), 1);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('closes tabs by the rules: the active tab keeps its note, the closed active one hands over to its left', async () => {
    const app = await emptyNotesView();
    const { page } = app;
    await newNoteFromEmptyCard(page, 'A');
    for (const title of ['B', 'C']) {
      await page.getByRole('button', { name: 'Nouvel onglet', exact: true }).click();
      await newNoteFromEmptyCard(page, title);
    }
    assert.deepEqual(await readTabs(page), [
      { title: 'A', active: false },
      { title: 'B', active: false },
      { title: 'C', active: true },
    ]);

    await closeTabAt(page, 0);
    assert.deepEqual(await readTabs(page), [
      { title: 'B', active: false },
      { title: 'C', active: true },
    ]);

    await closeTabAt(page, 1);
    assert.deepEqual(await readTabs(page), [{ title: 'B', active: true }]);
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'B');

    await closeTabAt(page, 0);
    assert.deepEqual(await readTabs(page), [{ title: 'Nouvel onglet', active: true }]);
    await page.locator('.empty-card').waitFor();
    assert.equal(await page.locator('.note-tab.empty').count(), 1);
    await app.close();
  });

  it('middle-clicking a tab closes it, and clicking a tab selects it', async () => {
    const app = await emptyNotesView();
    const { page } = app;
    await newNoteFromEmptyCard(page, 'Un');
    await page.getByRole('button', { name: 'Nouvel onglet', exact: true }).click();
    await newNoteFromEmptyCard(page, 'Deux');
    await page.locator('.note-tab').nth(0).click();
    assert.deepEqual(await readTabs(page), [
      { title: 'Un', active: true },
      { title: 'Deux', active: false },
    ]);
    await page.locator('.note-tab').nth(1).click({ button: 'middle' });
    assert.deepEqual(await readTabs(page), [{ title: 'Un', active: true }]);
    await app.close();
  });

  it('opens a note that another tab already shows in the active tab as well', async () => {
    const app = await emptyNotesView();
    const { page } = app;
    await newNoteFromEmptyCard(page, 'Projet');
    await page.getByRole('button', { name: 'Nouvel onglet', exact: true }).click();
    await sidebarNote(page, 'Projet').click();
    assert.deepEqual(await readTabs(page), [
      { title: 'Projet', active: false },
      { title: 'Projet', active: true },
    ]);
    await app.close();
  });

  it('keeps the writing assistant asked for by "orvanne:open-ai" until a note is open, then shows it', async () => {
    const app = await emptyNotesView();
    const { page } = app;
    await page.evaluate(() => window.dispatchEvent(new Event('orvanne:open-ai')));
    const panel = page.getByRole('dialog', { name: 'Assistant IA' });
    assert.equal(await panel.count(), 0);
    await newNoteFromEmptyCard(page, 'Brouillon');
    await panel.waitFor();
    await app.close();
  });

  it('shows the notes view with no rail button marked for a stored view that is none of the five', async () => {
    const app = await browser.openApp({ init: [() => localStorage.setItem('orvanne.view', 'agenda')] });
    const { page } = app;
    await page.locator('main.main .note-tabs').waitFor();
    const rail = page.getByRole('navigation', { name: 'Navigation principale' });
    assert.equal(await rail.locator('.rail-btn.active').count(), 0);
    assert.equal(await rail.locator('[aria-current="true"]').count(), 0);
    assert.equal(await page.evaluate(() => localStorage.getItem('orvanne.view')), 'agenda');
    await app.close();
  });
});
