import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { importNotes } from './support/notes.js';
import { exportedMarkdown, openNewNote } from './support/note-editor.js';

const panel = (page) => page.getByRole('region', { name: 'Propriétés de la note' });
const row = (page, key) => page.locator('.props-row').filter({ has: page.locator(`.props-key[value="${key}"]`) });

/** Adds a property through the panel's new-property row. */
async function addProperty(page, name, type) {
  await page.locator('.props-add').click();
  const fresh = page.locator('.props-row-new');
  await fresh.getByRole('textbox', { name: 'Nom de la propriété' }).fill(name);
  await fresh.getByRole('combobox', { name: 'Type de la propriété' }).selectOption({ label: type });
  await fresh.getByRole('button', { name: 'Ajouter' }).click();
  await fresh.waitFor({ state: 'detached' });
}

describe('properties panel', () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('adds a text, a date, a checkbox and a list property, and the note source holds them', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(page, { 'Réunion de lundi.md': 'Ordre du jour' });
    await openNewNote(page, 'Projet');
    assert.equal(await page.locator('.props-panel-seed .props-add').textContent(), ' Ajouter une propriété');

    await addProperty(page, 'statut', 'Texte');
    const status = row(page, 'statut').locator('.props-value input');
    await status.fill('en cours');
    await status.press('Enter');

    await addProperty(page, 'échéance', 'Date');
    await row(page, 'échéance').locator('input[type="date"]').fill('2026-03-15');

    await addProperty(page, 'fait', 'Case à cocher');
    await row(page, 'fait').getByRole('checkbox').check();

    await addProperty(page, 'liens', 'Liste');
    const items = row(page, 'liens').locator('.props-list input');
    await items.fill('réu');
    const suggestion = page.getByRole('listbox', { name: 'Notes correspondantes' }).getByRole('option', { name: 'Réunion de lundi' });
    await suggestion.waitFor();
    await items.press('Enter');
    await row(page, 'liens').locator('.props-chip.link', { hasText: 'Réunion de lundi' }).waitFor();

    // A name that would break the block is refused with a message.
    await page.locator('.props-add').click();
    const fresh = page.locator('.props-row-new');
    await fresh.getByRole('textbox', { name: 'Nom de la propriété' }).fill('statut');
    await fresh.getByRole('textbox', { name: 'Nom de la propriété' }).press('Enter');
    assert.equal(await fresh.getByRole('alert').textContent(), 'Cette note a déjà une propriété « statut ».');
    await fresh.getByRole('textbox', { name: 'Nom de la propriété' }).press('Escape');
    await fresh.waitFor({ state: 'detached' });

    assert.equal(
      await exportedMarkdown(page),
      ['---', 'statut: en cours', 'échéance: 2026-03-15', 'fait: true', 'liens:', '  - "[[Réunion de lundi]]"', '---', ''].join('\n'),
    );
    assert.deepEqual(
      await panel(page).locator('.props-icon').evaluateAll((icons) => icons.map((icon) => icon.title)),
      ['Type : text', 'Type : date', 'Type : checkbox', 'Type : list'],
    );

    // The link chip opens its note.
    await row(page, 'liens').getByRole('link', { name: 'Réunion de lundi' }).click();
    await page.locator('.note-tab.active', { hasText: 'Réunion de lundi' }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('follows the note text typed in the source view, and collapses to a count', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Source');
    await page.getByRole('button', { name: 'Afficher le Markdown brut' }).click();
    await page.locator('.editor-host .cm-content').focus();
    await page.keyboard.type('---\nauteur: Ana\ntags: [a, b]\n---\n');
    await row(page, 'auteur').waitFor();
    assert.deepEqual(await panel(page).locator('.props-chip').allTextContents(), ['a', 'b']);
    await page.getByRole('button', { name: 'Propriétés' }).click();
    assert.equal(await panel(page).locator('.props-count').textContent(), '2');
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
