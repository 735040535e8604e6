import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { addCards, answerPrompt, card, column, createBoard, dragOnto, openKanban, readBoard, waitForBoard } from './support/kanban.js';

const DEFAULT_COLUMNS = ['À faire', 'En cours', 'Terminé'];
/** A board of the three default columns holding these card titles. */
const defaultColumns = (...cards) => DEFAULT_COLUMNS.map((title, i) => ({ title, cards: cards[i] ?? [] }));

describe('the Kanban view', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('starts empty, creates a board with the default columns, adds and ticks cards, and keeps them over a reload', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    const empty = page.locator('.kanban-view .empty-card');
    assert.equal(await empty.locator('h1').innerText(), 'Tableaux Kanban');
    assert.equal(await empty.locator('p').innerText(), "Organisez vos tâches en colonnes, glissez les tuiles d'une étape à l'autre.");

    await page.getByRole('button', { name: 'Créer un tableau' }).click();
    const prompt = page.getByRole('dialog', { name: 'Nouveau tableau' });
    assert.equal(await prompt.getByRole('textbox').inputValue(), 'Nouveau tableau');
    assert.equal(await prompt.getByRole('textbox').getAttribute('placeholder'), 'Nom du tableau');
    await answerPrompt(page, 'Nouveau tableau', '  Lancement  ');
    await page.getByRole('tab', { name: 'Lancement', selected: true }).waitFor();
    assert.deepEqual(await readBoard(page), defaultColumns());

    const todo = column(page, 'À faire');
    await todo.getByRole('button', { name: 'Ajouter une carte' }).click();
    const field = todo.getByPlaceholder('Titre de la carte');
    await field.fill('Maquettes');
    await field.press('Enter');
    await field.press('Enter');
    await field.fill('Textes');
    await field.press('Enter');
    await field.fill('Abandonnée');
    await field.press('Escape');
    await todo.getByRole('button', { name: 'Ajouter une carte' }).click();
    await field.fill('Ajoutée en sortant');
    await page.locator('.kanban-header').click();
    await waitForBoard(page, defaultColumns(['Maquettes', 'Textes', 'Ajoutée en sortant'], [], []));
    assert.equal(await todo.locator('.kanban-col-count').innerText(), '3');

    const check = card(page, 'Textes').getByRole('button', { name: 'Marquer terminé' });
    await check.click();
    await card(page, 'Textes').and(page.locator('.done')).waitFor();
    assert.equal(await card(page, 'Textes').getByRole('button', { name: 'Marquer à faire' }).getAttribute('aria-pressed'), 'true');
    assert.equal(await page.locator('.kanban-card-editor').count(), 0, 'ticking does not open the card editor');

    await app.reload();
    await page.getByRole('tab', { name: 'Lancement', selected: true }).waitFor();
    await waitForBoard(page, defaultColumns(['Maquettes', 'Textes', 'Ajoutée en sortant'], [], []));
    await card(page, 'Textes').and(page.locator('.done')).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('drags cards within a column, across columns and below the last card', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Glisser');
    await addCards(page, 'À faire', ['a', 'b', 'c']);
    await addCards(page, 'En cours', ['d']);

    // Onto the lower half of the card just above: the order stays.
    await dragOnto(page, card(page, 'b'), card(page, 'a'), 'lower');
    await dragOnto(page, card(page, 'a'), card(page, 'c'), 'lower');
    await waitForBoard(page, defaultColumns(['b', 'c', 'a'], ['d'], []));
    await dragOnto(page, card(page, 'a'), card(page, 'b'), 'upper');
    await waitForBoard(page, defaultColumns(['a', 'b', 'c'], ['d'], []));
    await dragOnto(page, card(page, 'b'), card(page, 'a'), 'lower');
    await waitForBoard(page, defaultColumns(['a', 'b', 'c'], ['d'], []));

    // Across columns: onto the upper half of a card, then into the empty space below the last card.
    await dragOnto(page, card(page, 'c'), card(page, 'd'), 'upper');
    const inProgress = column(page, 'En cours');
    const box = await inProgress.boundingBox();
    await card(page, 'a').dragTo(inProgress, { targetPosition: { x: box.width / 2, y: box.height - 60 } });
    await dragOnto(page, card(page, 'b'), column(page, 'Terminé'), 'middle');
    await waitForBoard(page, defaultColumns([], ['c', 'd', 'a'], ['b']));
    assert.equal(await page.locator('.kanban-drop-line').count(), 0, 'no drop line is left after the drops');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('drags a column by its grip to the end, showing the drop line after the last column', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Colonnes');
    await addCards(page, 'À faire', ['x']);
    const grip = column(page, 'À faire').getByRole('button', { name: 'Réordonner la colonne' });
    const last = column(page, 'Terminé');
    const box = await last.boundingBox();
    await grip.hover();
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, box.y + 40, { steps: 4 });
    await page.mouse.move(box.x + box.width - 10, box.y + 40, { steps: 4 });
    const line = page.locator('.kanban-columns > .kanban-col-dropline');
    await line.waitFor();
    const lineBox = await line.boundingBox();
    assert.ok(lineBox.x > box.x + box.width - 1, 'the drop line is after the last column');
    await page.mouse.up();
    await waitForBoard(page, [
      { title: 'En cours', cards: [] },
      { title: 'Terminé', cards: [] },
      { title: 'À faire', cards: ['x'] },
    ]);
    await line.waitFor({ state: 'detached' });
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('copies a label, a due date and a linked note by dragging their chips onto another card', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Attributs');
    await addCards(page, 'À faire', ['Source', 'Cible']);

    await card(page, 'Source').click();
    const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
    await editor.getByTitle('Ajouter une étiquette rouge').click();
    await editor.getByPlaceholder('étiquette').fill('urgent');
    await editor.getByLabel('Échéance').fill('2030-05-17');
    await editor.getByPlaceholder('Lier à une note (titre)…').fill('Bienvenue dans Orvanne Notes');
    await editor.getByRole('button', { name: 'Lier', exact: true }).click();
    await editor.getByRole('button', { name: 'Fermer' }).click();
    const source = card(page, 'Source');
    await source.locator('.kanban-label', { hasText: 'urgent' }).waitFor();
    assert.equal(await source.locator('.kanban-label').getAttribute('title'), "urgent — glisser sur une autre carte pour l'y ajouter");
    assert.equal(await source.locator('.kanban-due').innerText(), '17 mai');
    assert.equal(await source.locator('.kanban-due').getAttribute('title'), 'Échéance — glisser sur une autre carte pour copier la date');

    const target = card(page, 'Cible');
    await source.locator('.kanban-label').dragTo(target);
    await target.locator('.kanban-label', { hasText: 'urgent' }).waitFor();
    await source.locator('.kanban-due').dragTo(target);
    await target.locator('.kanban-due', { hasText: '17 mai' }).waitFor();
    await source.locator('.kanban-note-link').dragTo(target);
    await target.locator('.kanban-note-link', { hasText: 'Bienvenue dans Orvanne Notes' }).waitFor();
    // The same label again changes nothing.
    await source.locator('.kanban-label').dragTo(target);
    await waitForBoard(page, defaultColumns(['Source', 'Cible'], [], []));
    assert.equal(await target.locator('.kanban-label').count(), 1);
    assert.equal(await page.locator('.kanban-card.attr-drop').count(), 0);
    assert.equal(await page.locator('.kanban-card-editor').count(), 0, 'dropping a chip opens no editor');

    await target.locator('.kanban-note-link').click();
    await page.getByRole('textbox', { name: 'Titre de la note' }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Bienvenue dans Orvanne Notes');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('edits a card with sub-tasks and shows their progress on the card', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Éditeur');
    await addCards(page, 'En cours', ['Rédiger']);
    await card(page, 'Rédiger').click();
    const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
    await editor.getByPlaceholder('Titre', { exact: true }).fill('Rédiger les textes');
    await editor.getByPlaceholder('+ Ajouter une sous-tâche').fill('  Accueil ');
    await editor.getByPlaceholder('+ Ajouter une sous-tâche').press('Enter');
    await editor.getByPlaceholder('+ Ajouter une sous-tâche').fill('Contact');
    await editor.getByPlaceholder('+ Ajouter une sous-tâche').press('Enter');
    await editor.locator('.kanban-check-item', { hasText: 'Accueil' }).getByRole('checkbox').check();
    assert.equal(await editor.locator('.kanban-check-head').innerText(), 'Sous-tâches 1/2');
    assert.equal(await editor.locator('.kanban-editor-body').inputValue(), '- [x] Accueil\n- [ ] Contact\n');
    await editor.getByRole('button', { name: 'Fermer' }).click();
    await editor.waitFor({ state: 'detached' });

    const edited = card(page, 'Rédiger les textes');
    assert.equal(await edited.locator('.kanban-checkprog').innerText(), '1/2');
    assert.equal(await edited.locator('.kanban-card-snippet').count(), 0, 'a description of sub-tasks only shows no snippet');

    await app.reload();
    await card(page, 'Rédiger les textes').locator('.kanban-checkprog', { hasText: '1/2' }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('asks before deleting a column or a board, and falls back to the oldest board', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Premier');
    await createBoard(page, 'Second');
    await addCards(page, 'En cours', ['une', 'deux']);

    await column(page, 'En cours').getByRole('button', { name: 'Supprimer la colonne' }).click();
    let question = page.getByRole('dialog', { name: 'Supprimer la colonne ?' });
    assert.equal(await question.locator('p').innerText(), '« En cours » et ses 2 carte(s) seront supprimées.');
    await question.getByRole('button', { name: 'Annuler' }).click();
    assert.equal(await column(page, 'En cours').count(), 1);
    await column(page, 'En cours').getByRole('button', { name: 'Supprimer la colonne' }).click();
    question = page.getByRole('dialog', { name: 'Supprimer la colonne ?' });
    await question.getByRole('button', { name: 'Supprimer' }).click();
    await waitForBoard(page, [
      { title: 'À faire', cards: [] },
      { title: 'Terminé', cards: [] },
    ]);

    await column(page, 'À faire').locator('.kanban-col-title').dblclick();
    await answerPrompt(page, 'Renommer la colonne', '  Idées ');
    await column(page, 'Idées').waitFor();

    await page.getByRole('button', { name: 'Supprimer le tableau' }).click();
    question = page.getByRole('dialog', { name: 'Supprimer le tableau ?' });
    assert.equal(await question.locator('p').innerText(), '« Second » et toutes ses cartes seront supprimés définitivement.');
    await question.getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('tab', { name: 'Premier', selected: true }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('orvanne.lastBoard')) !== null, true);

    await page.getByRole('button', { name: 'Supprimer le tableau' }).click();
    await page.getByRole('dialog', { name: 'Supprimer le tableau ?' }).getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('button', { name: 'Créer un tableau' }).waitFor();
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
