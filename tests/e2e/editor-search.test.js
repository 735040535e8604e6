import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { importNotes, openWithPalette } from './support/notes.js';
import { sidebarNote } from './support/frame.js';

const NOTE = ['Une ligne visible.', '', ':::toggle Détails', 'Le trésor caché', ':::', '', 'fin'].join('\n');

describe('search in the note editor', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('shows the search panel in French and opens a closed toggle holding the selected match', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(page, { 'Trésors.md': NOTE });
    await openWithPalette(page, 'Trésors');
    const chevron = page.locator('.cm-lp-toggle-chevron');
    assert.equal(await chevron.getAttribute('aria-expanded'), 'false');
    assert.equal(await page.locator('.cm-line', { hasText: 'Le trésor caché' }).count(), 0);

    await page.locator('.editor-host .cm-line', { hasText: 'fin' }).click();
    await page.keyboard.press('Control+f');
    const panel = page.locator('.cm-panel.cm-search');
    const field = panel.getByRole('textbox', { name: 'Rechercher', exact: true });
    await field.waitFor();
    assert.equal(await field.getAttribute('placeholder'), 'Rechercher');
    assert.equal(await panel.getByRole('textbox', { name: 'Remplacer par' }).getAttribute('placeholder'), 'Remplacer par');
    assert.deepEqual(await panel.locator('button.cm-button').allTextContents(), [
      'Suivant',
      'Précédent',
      'Tout sélectionner',
      'Remplacer',
      'Tout remplacer',
    ]);
    assert.deepEqual(await panel.locator('label').allTextContents(), ['Respecter la casse', 'Expression régulière', 'Mot entier']);
    assert.equal(await panel.getByRole('button', { name: 'Fermer' }).count(), 1);

    // Typed key by key: the panel reads its field on each key release.
    await field.pressSequentially('trésor');
    await field.press('Enter');
    await page.locator('.cm-line.cm-lp-toggle-body', { hasText: 'Le trésor caché' }).waitFor();
    assert.equal(await chevron.getAttribute('aria-expanded'), 'true');
    assert.equal(await page.locator('.cm-searchMatch-selected').textContent(), 'trésor');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
