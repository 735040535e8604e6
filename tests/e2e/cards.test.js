import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { sidebarNote } from './support/frame.js';
import { addCards, card, column, createBoard, foreignBoardScript, openKanban, rawArray, rawMap } from './support/kanban.js';

const WELCOME = 'Bienvenue dans Orvanne Notes';

/** Opens the card editor of a card by clicking its title. */
async function openEditor(page, title) {
  await card(page, title).locator('.kanban-card-title').click();
  const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
  await editor.waitFor();
  return editor;
}

/** Opens the note menu's dialog that sends the open note to a board. */
async function openSendDialog(page) {
  await page.getByRole('button', { name: "Plus d'actions" }).click();
  await page.getByRole('menuitem', { name: 'Envoyer vers un Kanban…' }).click();
  const dialog = page.getByRole('dialog', { name: 'Envoyer vers un Kanban' });
  await dialog.waitFor();
  return dialog;
}

describe('the card editor and sending a note to a board', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it("edits a card's title, labels, dates, done flag and sub-tasks, and keeps them over a reload", async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Projet');
    await addCards(page, 'À faire', ['Maquettes']);

    let editor = await openEditor(page, 'Maquettes');
    const title = editor.getByPlaceholder('Titre', { exact: true });
    assert.equal(await title.evaluate((el) => el === document.activeElement), true);
    await title.fill('Maquettes v2');

    await editor.getByRole('button', { name: 'Ajouter une étiquette rouge' }).click();
    await editor.getByPlaceholder('étiquette').fill('urgent');
    await editor.getByLabel('Début').fill('2099-12-01');
    await editor.getByLabel('Échéance').fill('2099-12-31');
    assert.equal(await editor.getByLabel('Début').getAttribute('max'), '2099-12-31');

    const body = editor.getByPlaceholder('Description (Markdown, `- [ ]` pour des sous-tâches)…');
    await body.fill('Plan du site\n- [ ] Croquis\n- [ ] Revue');
    const addSubtask = editor.getByPlaceholder('+ Ajouter une sous-tâche');
    await addSubtask.fill('  Publier  ');
    await addSubtask.press('Enter');
    assert.equal(await addSubtask.inputValue(), '');
    await editor.locator('.kanban-check-item', { hasText: 'Croquis' }).getByRole('checkbox').check();
    assert.equal(await editor.locator('.kanban-check-head').innerText(), 'Sous-tâches 1/3');
    assert.equal(await body.inputValue(), 'Plan du site\n- [x] Croquis\n- [ ] Revue\n- [ ] Publier\n');

    await editor.getByRole('button', { name: 'Fermer' }).click();
    await editor.waitFor({ state: 'detached' });
    const shown = card(page, 'Maquettes v2');
    assert.equal(await shown.locator('.kanban-label').innerText(), 'urgent');
    assert.equal(await shown.locator('.kanban-due').innerText(), '31 déc.');
    assert.equal(await shown.locator('.kanban-checkprog').innerText(), '1/3');

    await app.reload();
    await openKanban(page);
    editor = await openEditor(page, 'Maquettes v2');
    assert.equal(await editor.getByPlaceholder('étiquette').inputValue(), 'urgent');
    assert.equal(await editor.getByLabel('Échéance').inputValue(), '2099-12-31');
    assert.equal(await editor.locator('.kanban-check-head').innerText(), 'Sous-tâches 1/3');
    await editor.getByRole('checkbox', { name: 'Terminé' }).check();
    await editor.getByRole('button', { name: "Retirer l'étiquette" }).click();
    await page.mouse.click(5, 5);
    await editor.waitFor({ state: 'detached' });
    assert.match(await card(page, 'Maquettes v2').getAttribute('class'), /\bdone\b/);
    assert.equal(await card(page, 'Maquettes v2').locator('.kanban-label').count(), 0);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('links a card to a note by its title and opens it; "Supprimer" removes the card at once', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Liens');
    await addCards(page, 'En cours', ['Lire le guide', 'Jetable']);

    const editor = await openEditor(page, 'Lire le guide');
    await editor.getByPlaceholder('Lier à une note (titre)…').fill('bienvenue dans orvanne notes');
    await editor.getByRole('button', { name: 'Lier' }).click();
    await editor.getByRole('button', { name: 'Délier' }).waitFor();
    await editor.getByRole('button', { name: `Ouvrir « ${WELCOME} »` }).click();
    await page.getByRole('textbox', { name: 'Titre de la note' }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), WELCOME);

    await openKanban(page);
    assert.equal(await card(page, 'Lire le guide').locator('.kanban-note-link').innerText(), WELCOME);
    const other = await openEditor(page, 'Jetable');
    await other.getByRole('button', { name: 'Supprimer' }).click();
    await other.waitFor({ state: 'detached' });
    assert.equal(await card(page, 'Jetable').count(), 0);
    assert.equal(await page.locator('.modal-backdrop').count(), 0, 'no question is asked');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('sends the open note to a new board, then to a chosen column of the boards listed', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, WELCOME).click();

    let dialog = await openSendDialog(page);
    assert.equal(await dialog.getByRole('heading').innerText(), `Envoyer « ${WELCOME} » vers un Kanban`);
    assert.equal(await dialog.locator('.kanban-picker-empty p').innerText(), "Aucun tableau pour l'instant.");
    await dialog.getByRole('button', { name: "Créer un tableau et l'y ajouter" }).click();
    assert.equal(await dialog.locator('.kanban-picker-done p').innerText(), 'Ajoutée à « Nouveau tableau › À faire ».');
    await dialog.locator('.kanban-picker-done').getByRole('button', { name: 'Fermer' }).click();
    await dialog.waitFor({ state: 'detached' });

    dialog = await openSendDialog(page);
    assert.equal(await dialog.locator('.kanban-picker-list .settings-note').innerText(), 'Choisissez la colonne de destination :');
    assert.equal(await dialog.locator('.kanban-picker-board-name').innerText(), 'Nouveau tableau');
    await dialog.locator('.kanban-picker-cols').getByRole('button', { name: 'En cours' }).click();
    assert.equal(await dialog.locator('.kanban-picker-done p').innerText(), 'Ajoutée à « Nouveau tableau › En cours ».');
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });

    await openKanban(page);
    for (const title of ['À faire', 'En cours']) {
      const sent = column(page, title).locator('.kanban-card');
      assert.equal(await sent.locator('.kanban-card-title').innerText(), WELCOME);
      assert.equal(await sent.locator('.kanban-note-link').innerText(), WELCOME);
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('edits a hostile card from another device safely: markup colours, wrong types, CRLF sub-tasks', async () => {
    const hostile = foreignBoardScript((boards) => {
      const cardMap = rawMap({
        id: 'c1',
        title: 'Étrangère',
        content: 'Liste\r\n- [x] Un\r\n- [ ] Deux\r\n',
        done: 'yes',
        labels: [{ color: '"><img src=x onerror="window.__pwned=1">', text: '<b>gras</b>' }, { color: 'vert', text: 42 }, 'rouge'],
        start: 20990101,
        due: '2099-13-45',
        noteId: { id: 'x' },
        createdAt: 'hier',
      });
      const col = rawMap({ id: 'k1', title: 'Reçue', color: 'url(http://127.0.0.1:9/x)', cards: rawArray([cardMap]) });
      boards.set('b1', rawMap({ id: 'b1', name: 'Distant', createdAt: 1, columns: rawArray([col]) }));
    });
    const app = await browser.openApp({ init: [hostile] });
    const { page } = app;
    await openKanban(page);
    const editor = await openEditor(page, 'Étrangère');
    assert.equal(await editor.locator('.kanban-check-head').innerText(), 'Sous-tâches 1/2');
    const chips = editor.locator('.kanban-label.editing');
    assert.equal(await chips.count(), 1, 'only the well-formed label is kept');
    assert.equal(await chips.first().evaluate((el) => el.style.background), 'var(--fg-faint)');
    assert.equal(await chips.first().locator('input').inputValue(), '<b>gras</b>');
    assert.equal(await editor.locator('b, img').count(), 0);
    assert.equal(await editor.getByLabel('Début').inputValue(), '');
    assert.equal(await editor.getByLabel('Échéance').inputValue(), '');
    assert.equal(await editor.getByRole('checkbox', { name: 'Terminé' }).isChecked(), false);
    await editor.locator('.kanban-note-linker').waitFor();

    await editor.locator('.kanban-check-item', { hasText: 'Deux' }).getByRole('checkbox').check();
    assert.equal(await editor.locator('.kanban-check-head em').innerText(), '2/2');
    await editor.getByRole('button', { name: 'Fermer' }).click();
    assert.equal(await card(page, 'Étrangère').locator('.kanban-checkprog').innerText(), '2/2');
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
