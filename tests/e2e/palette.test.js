import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { readTabs, selectView, sidebarNote } from './support/frame.js';

const palette = (page) => page.getByRole('dialog', { name: 'Palette de commandes' });
const paletteField = (page) => page.getByRole('textbox', { name: 'Palette de commandes' });
const rowLabels = (page) => page.locator('.palette-row .palette-label').allInnerTexts();

describe('shortcuts and command palette', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  /** A fresh app once its first start has seeded the notes. */
  async function seededApp() {
    const app = await browser.openApp();
    await sidebarNote(app.page, 'Bienvenue dans Orvanne Notes').waitFor();
    return app;
  }

  it('finds "Réunion" for "réu" but not for "reu", and opens it from the dashboard in the notes view', async () => {
    const app = await seededApp();
    const { page } = app;
    await selectView(page, 'Accueil');
    await page.keyboard.press('Control+k');
    await palette(page).waitFor();
    assert.equal(await paletteField(page).evaluate((el) => el === document.activeElement), true);

    await paletteField(page).fill('reu');
    assert.ok(!(await rowLabels(page)).includes('Réunion'));
    await paletteField(page).fill('réu');
    assert.deepEqual(await rowLabels(page), ['Réunion', 'Nouvelle note depuis le modèle « Réunion »']);
    assert.equal(await page.locator('.palette-row.selected .palette-label').innerText(), 'Réunion');

    await paletteField(page).press('Enter');
    await palette(page).waitFor({ state: 'detached' });
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Réunion');
    assert.equal(await page.locator('.rail-btn[aria-current="true"]').getAttribute('aria-label'), 'Notes');
    assert.equal((await readTabs(page)).find((t) => t.active).title, 'Réunion');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('toggles the palette with Ctrl+K (Shift too) and Ctrl+P, leaves Ctrl+Shift+P alone, and shows "Aucun résultat."', async () => {
    const app = await seededApp();
    const { page } = app;
    await page.keyboard.press('Control+k');
    await palette(page).waitFor();
    await page.keyboard.press('Control+k');
    await palette(page).waitFor({ state: 'detached' });
    await page.keyboard.press('Control+Shift+K');
    await palette(page).waitFor();
    await page.keyboard.press('Escape');
    await palette(page).waitFor({ state: 'detached' });
    await page.keyboard.press('Control+Shift+P');
    assert.equal(await palette(page).count(), 0);
    await page.keyboard.press('Control+p');
    await palette(page).waitFor();

    await paletteField(page).fill('xqzw');
    assert.equal(await page.locator('.palette-list .empty-hint').innerText(), 'Aucun résultat.');
    await paletteField(page).press('Enter');
    await palette(page).waitFor();
    await page.mouse.click(20, 780);
    await palette(page).waitFor({ state: 'detached' });
    await app.close();
  });

  it('creates and opens a note with Ctrl+N from any view, even while typing in a field', async () => {
    const app = await seededApp();
    const { page } = app;
    await selectView(page, 'Tableaux Kanban');
    await page.keyboard.press('Control+n');
    const title = page.getByRole('textbox', { name: 'Titre de la note' });
    await title.waitFor();
    assert.equal(await title.inputValue(), 'Nouvelle note');
    assert.equal(await page.locator('.rail-btn[aria-current="true"]').getAttribute('aria-label'), 'Notes');

    await title.focus();
    await page.keyboard.press('Control+n');
    await page.waitForFunction(() => document.querySelectorAll('.sidebar .tree-item.note[title="Nouvelle note"]').length === 2);
    assert.equal(await title.inputValue(), 'Nouvelle note');
    await app.close();
  });

  it('hides and shows the sidebar with Ctrl+\\, the rail then showing its logo mark; AltGr characters are left alone', async () => {
    const app = await seededApp();
    const { page } = app;
    await selectView(page, 'Notes');
    const brand = page.locator('.left-rail .left-rail-brand');
    assert.equal(await brand.count(), 0);

    await page.keyboard.press('Control+Backslash');
    await page.locator('.sidebar').waitFor({ state: 'detached' });
    assert.equal(await page.locator('.app').getAttribute('class'), 'app sidebar-collapsed');
    assert.equal(await brand.getAttribute('title'), 'Orvanne Notes');

    // AltGr on a layout that reports it as Ctrl+Alt: the backslash is a character.
    const taken = await page.evaluate(() => {
      const event = new KeyboardEvent('keydown', { key: '\\', ctrlKey: true, altKey: true, bubbles: true, cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.equal(taken, false);
    await page.keyboard.press('Control+Alt+Backslash');
    assert.equal(await page.locator('.sidebar').count(), 0);

    await page.keyboard.press('Control+Backslash');
    await page.locator('.sidebar').waitFor();
    assert.equal(await brand.count(), 0);
    await app.close();
  });

  it('closes before running a command: "Nouveau dossier" asks for a name and creates the folder', async () => {
    const app = await seededApp();
    const { page } = app;
    await page.keyboard.press('Control+k');
    await paletteField(page).fill('nouveau dos');
    await page.locator('.palette-row', { hasText: 'Nouveau dossier' }).click();
    const prompt = page.getByRole('dialog', { name: 'Nouveau dossier' });
    await prompt.waitFor();
    assert.equal(await palette(page).count(), 0);
    const field = prompt.getByPlaceholder('Nom du dossier');
    await field.fill('  Projets  ');
    await field.press('Enter');
    await page.locator('.sidebar .tree-item.folder', { hasText: 'Projets' }).waitFor();
    await app.close();
  });

  it('switches the theme from the palette, and lists commands by keyboard with the selection in view', async () => {
    const app = await seededApp();
    const { page } = app;
    const theme = () => page.evaluate(() => document.documentElement.dataset.theme);
    const before = await theme();
    await page.keyboard.press('Control+k');
    for (let i = 0; i < 13; i += 1) await paletteField(page).press('ArrowDown');
    const selected = page.locator('.palette-row.selected');
    const inView = await selected.evaluate((row) => {
      const list = row.closest('.palette-list').getBoundingClientRect();
      const box = row.getBoundingClientRect();
      return box.top >= list.top && box.bottom <= list.bottom;
    });
    assert.equal(inView, true);
    assert.equal(await page.locator('.palette-row').count(), 14);

    await paletteField(page).fill('thème');
    await paletteField(page).press('Enter');
    await page.waitForFunction((was) => document.documentElement.dataset.theme !== was, before);
    assert.equal(await theme(), before === 'dark' ? 'light' : 'dark');
    await app.close();
  });
});
