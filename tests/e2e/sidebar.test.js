import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import {
  answerPrompt,
  dragMouse,
  newRootNote,
  readDialog,
  resultTitles,
  rowMenu,
  search,
  selectedRows,
  sidebarFolder,
} from './support/sidebar.js';

const WELCOME = 'Bienvenue dans Orvanne Notes';
const GUIDE = "Guide d'Orvanne Notes";
const TEMPLATES = 'Modèles';

describe('sidebar tree', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  /** A fresh app in the notes view with the seeded notes listed. */
  async function seededApp() {
    const app = await browser.openApp({ init: [() => localStorage.setItem('orvanne.view', 'notes')] });
    await sidebarNote(app.page, WELCOME).waitFor();
    return app;
  }

  const heading = (page) => page.locator('.sidebar-scroll .section-title').first();

  async function waitForResults(page, expected) {
    await page.waitForFunction(
      (titles) => {
        const shown = [...document.querySelectorAll('.sidebar .search-result .result-title')].map((t) => t.firstChild.textContent);
        return JSON.stringify(shown) === JSON.stringify(titles);
      },
      expected,
    );
  }

  it('searches by word and by "#tag", and the results follow a rename and an edit', async () => {
    const app = await seededApp();
    const { page } = app;

    await search(page, 'bidirectionnels');
    assert.equal(await heading(page).textContent(), '1 résultat');
    assert.deepEqual(await resultTitles(page), [WELCOME]);

    await search(page, '#AIDE');
    assert.equal(await heading(page).textContent(), '2 résultats');
    assert.deepEqual((await resultTitles(page)).sort(), [GUIDE, WELCOME].sort());
    await search(page, '#aide/sync');
    assert.deepEqual(await resultTitles(page), [GUIDE]);
    await search(page, '#aide conteneur');
    assert.deepEqual(await resultTitles(page), [GUIDE]);
    await search(page, 'introuvablexyz');
    assert.equal(await heading(page).textContent(), '0 résultat');

    await page.getByRole('button', { name: 'Effacer la recherche' }).click();
    await page.locator('.sidebar .tree-item.tag[title="#aide/sync"]').click();
    assert.equal(await page.getByRole('searchbox', { name: 'Recherche plein texte' }).inputValue(), '#aide/sync');
    assert.deepEqual(await resultTitles(page), [GUIDE]);

    // A rename while the query is shown.
    await search(page, 'bidirectionnels');
    await page.locator('.sidebar .search-result').first().click();
    await page.getByRole('textbox', { name: 'Titre de la note' }).fill('Accueil');
    await waitForResults(page, ['Accueil']);

    // An edit of the text while the query is shown.
    await search(page, 'zéphyrin');
    assert.equal(await heading(page).textContent(), '0 résultat');
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' zéphyrin');
    await waitForResults(page, ['Accueil']);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('selects by Shift and Ctrl clicks and by a marquee, and clears by Escape, a short drag or the bar', async () => {
    const app = await seededApp();
    const { page } = app;
    for (const title of ['Note 1', 'Note 2', 'Note 3']) await newRootNote(page, title);
    const row = (title) => sidebarNote(page, title);
    const count = () => page.locator('.selection-bar .sel-count').textContent();

    await row(WELCOME).click();
    await row('Note 1').click({ modifiers: ['Shift'] });
    assert.deepEqual(await selectedRows(page), [WELCOME, GUIDE, 'Note 1']);
    assert.equal(await count(), '3 notes sélectionnés');

    await row('Note 3').click({ modifiers: ['Control', 'Shift'] });
    assert.deepEqual(await selectedRows(page), [WELCOME, GUIDE, 'Note 1', 'Note 2', 'Note 3']);
    await row(GUIDE).click({ modifiers: ['Control'] });
    await sidebarFolder(page, TEMPLATES).click({ modifiers: ['Control'] });
    assert.deepEqual(await selectedRows(page), [TEMPLATES, WELCOME, 'Note 1', 'Note 2', 'Note 3']);
    assert.equal(await count(), '1 dossier · 4 notes sélectionnés');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.selection-bar').count(), 0);

    // A marquee from the empty space under the tree up into "Note 2".
    // The selection bar takes room from the tree when it shows: the empty space is measured afresh.
    const emptySpace = async () => {
      const nav = await page.locator('.sidebar-scroll').boundingBox();
      return { x: nav.x + nav.width / 2, y: nav.y + nav.height - 10 };
    };
    const note2 = await row('Note 2').boundingBox();
    let empty = await emptySpace();
    await page.mouse.move(empty.x, empty.y);
    await page.mouse.down();
    await page.mouse.move(empty.x - 20, note2.y + note2.height / 2, { steps: 5 });
    assert.equal(await page.locator('.sidebar-scroll .sel-marquee').count(), 1);
    await page.mouse.up();
    assert.equal(await page.locator('.sidebar-scroll .sel-marquee').count(), 0);
    assert.deepEqual(await selectedRows(page), ['Note 2', 'Note 3']);

    // With Ctrl held the marquee adds to the selection.
    const welcome = await row(WELCOME).boundingBox();
    empty = await emptySpace();
    await page.keyboard.down('Control');
    await dragMouse(page, empty, { x: empty.x, y: welcome.y + welcome.height / 2 });
    await page.keyboard.up('Control');
    assert.deepEqual(await selectedRows(page), [WELCOME, GUIDE, 'Note 1', 'Note 2', 'Note 3']);

    // A press that moves 3 px is a click on empty space: it clears the selection.
    await dragMouse(page, empty, { x: empty.x + 3, y: empty.y }, { steps: 2 });
    assert.deepEqual(await selectedRows(page), []);

    await row('Note 1').click({ modifiers: ['Control'] });
    await page.getByRole('button', { name: 'Désélectionner' }).click();
    assert.deepEqual(await selectedRows(page), []);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('drags a selection onto a folder: the notes move, a selected folder stays, the folder opens', async () => {
    const app = await seededApp();
    const { page } = app;
    for (const title of ['Note 1', 'Note 2']) await newRootNote(page, title);
    await page.locator('.sidebar-header').getByRole('button', { name: 'Nouveau dossier' }).click();
    await answerPrompt(page, '  Projets  ');
    const projets = sidebarFolder(page, 'Projets');
    await projets.waitFor();

    await sidebarNote(page, 'Note 1').click({ modifiers: ['Control'] });
    await sidebarNote(page, 'Note 2').click({ modifiers: ['Control'] });
    await sidebarFolder(page, TEMPLATES).click({ modifiers: ['Control'] });
    await sidebarNote(page, 'Note 1').dragTo(projets);

    const inProjets = page.locator('.sidebar .tree-item.folder[title="Projets"] + [role="group"] > .tree-item');
    await inProjets.first().waitFor();
    assert.deepEqual(await inProjets.evaluateAll((rows) => rows.map((r) => r.title)), ['Note 1', 'Note 2']);
    assert.equal(await projets.getAttribute('aria-expanded'), 'true');
    assert.equal(await projets.locator('.tree-count').textContent(), '2');
    assert.deepEqual(await selectedRows(page), []);
    assert.equal(await page.locator('.sidebar-scroll > section:has(> h3:text-is("Notes")) > .tree-item.folder[title="Modèles"]').count(), 1);

    // An unselected note dragged onto the "Notes" section goes back to the root alone.
    await sidebarNote(page, 'Note 2').dragTo(page.locator('.sidebar-scroll section h3', { hasText: /^Notes$/ }));
    await page.waitForFunction(() => document.querySelector('.sidebar .tree-item.folder[title="Projets"] .tree-count')?.textContent === '1');
    assert.deepEqual(await inProjets.evaluateAll((rows) => rows.map((r) => r.title)), ['Note 1']);
    assert.equal(await page.locator('.sidebar .drag-over, .sidebar .drag-over-root').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('deletes a folder with its content after its exact confirmation, and a selection by the Delete key', async () => {
    const app = await seededApp();
    const { page } = app;
    const templates = sidebarFolder(page, TEMPLATES);
    await rowMenu(templates, 'Nouveau sous-dossier');
    await answerPrompt(page, 'Anciens');
    await sidebarFolder(page, 'Anciens').waitFor();
    await rowMenu(sidebarFolder(page, 'Anciens'), 'Nouvelle note ici');
    await page.getByRole('textbox', { name: 'Titre de la note' }).fill('Compte rendu');
    await sidebarFolder(page, 'Anciens').click();
    await sidebarNote(page, 'Compte rendu').waitFor();

    await rowMenu(templates, 'Supprimer le dossier et tout son contenu');
    assert.deepEqual(await readDialog(page), {
      title: 'Supprimer le dossier et son contenu ?',
      message: '« Modèles » et tout son contenu (1 sous-dossier · 2 notes) seront supprimés définitivement, y compris sur les appareils synchronisés.',
      confirm: 'Tout supprimer',
    });
    await page.locator('.dialog-card').getByRole('button', { name: 'Annuler' }).click();
    assert.equal(await templates.count(), 1);

    await rowMenu(templates, 'Supprimer le dossier et tout son contenu');
    await page.locator('.dialog-card').getByRole('button', { name: 'Tout supprimer' }).click();
    await templates.waitFor({ state: 'detached' });
    assert.equal(await sidebarFolder(page, 'Anciens').count(), 0);
    assert.equal(await sidebarNote(page, 'Réunion').count(), 0);
    assert.equal(await sidebarNote(page, 'Compte rendu').count(), 0);

    await sidebarNote(page, WELCOME).click({ modifiers: ['Control'] });
    await sidebarNote(page, GUIDE).click({ modifiers: ['Control'] });
    await page.keyboard.press('Delete');
    assert.deepEqual(await readDialog(page), {
      title: 'Supprimer la sélection ?',
      message: '2 notes (contenu des dossiers inclus) seront supprimés définitivement, y compris sur les appareils synchronisés.',
      confirm: 'Supprimer',
    });
    await page.locator('.dialog-card').getByRole('button', { name: 'Supprimer' }).click();
    await page.locator('.sidebar .empty-hint').waitFor();
    assert.equal(await page.locator('.sidebar .tree-item.note').count(), 0);
    assert.equal(await page.locator('.selection-bar').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
