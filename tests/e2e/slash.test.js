import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { exportedMarkdown, focusEditorEnd, openNewNote } from './support/note-editor.js';
import { importNotes, openWithPalette } from './support/notes.js';

// The completion menu ignores Enter for this long after it changed, against accidental picks.
const COMPLETION_INTERACTION_DELAY_MS = 75;

const menuLabels = (page) => page.locator('.cm-tooltip-autocomplete li .cm-completionLabel').allInnerTexts();

describe('the slash menu and completions', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('"/" lists the commands under their sections; "tit" and Enter makes a heading', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openNewNote(page, 'Commandes');
    await focusEditorEnd(page);
    await page.keyboard.type('/');
    const menu = page.locator('.cm-tooltip-autocomplete');
    await menu.waitFor();
    assert.deepEqual(await menu.locator('completion-section').allInnerTexts(), [
      'Suggestions', 'Blocs de base', 'Mise en forme', 'Médias et blocs', 'Liens entre notes', 'Insérer',
    ]);
    assert.equal(await menu.locator('.cm-slash-icon svg').count(), 23);
    await page.keyboard.type('tit');
    await page.waitForFunction(() => document.querySelectorAll('.cm-tooltip-autocomplete li[role="option"]').length === 3);
    assert.deepEqual(await menuLabels(page), ['Titre 1', 'Titre 2', 'Titre 3']);
    assert.equal(await menu.locator('completion-section').count(), 0);
    await page.waitForTimeout(COMPLETION_INTERACTION_DELAY_MS * 2);
    await page.keyboard.press('Enter');
    await page.keyboard.type('Mon titre');
    assert.equal(await exportedMarkdown(page), '# Mon titre');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('"[[" completes a note title with one pair of closing brackets', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Projet Alpha.md': 'alpha', 'Courses.md': 'pain' });
    await openWithPalette(page, 'Courses');
    await focusEditorEnd(page);
    await page.keyboard.type(' voir [[Proj');
    await page.locator('.cm-tooltip-autocomplete li', { hasText: 'Projet Alpha' }).click();
    await page.keyboard.type(' ok');
    assert.equal(await exportedMarkdown(page), 'pain voir [[Projet Alpha]] ok');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('"#" with Control-Space completes a tag of the workspace; "#" alone lists nothing', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Tags.md': 'ici #recherche et #2024' });
    await openWithPalette(page, 'Tags');
    await focusEditorEnd(page);
    await page.keyboard.type(' puis #re');
    assert.equal(await page.locator('.cm-tooltip-autocomplete').count(), 0);
    await page.keyboard.press('Control+Space');
    // The tag being typed is one of the note's tags too.
    await page.locator('.cm-tooltip-autocomplete li', { hasText: 'recherche' }).click();
    assert.equal(await exportedMarkdown(page), 'ici #recherche et #2024 puis #recherche');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('"Étiquette" from the menu inserts "#" and lists the tags at once', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await importNotes(page, { 'Une.md': '#alpha' });
    await openWithPalette(page, 'Une');
    await focusEditorEnd(page);
    await page.keyboard.type(' /ETIQ');
    await page.locator('.cm-tooltip-autocomplete li', { hasText: 'Étiquette' }).click();
    await page.locator('.cm-tooltip-autocomplete li', { hasText: 'alpha' }).click();
    assert.equal(await exportedMarkdown(page), '#alpha #alpha');
    await app.close();
  });
});
