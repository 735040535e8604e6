import { after, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { readTabs, selectView, sidebarNote } from './support/frame.js';
import { addCards, card, createBoard, openKanban } from './support/kanban.js';
import { rowMenu, sidebarFolder } from './support/sidebar.js';

const DISPLAY_NAME = () => localStorage.setItem('orvanne.user', 'Camille');
const SEEDED_NOTES = ['Bienvenue dans Orvanne Notes', "Guide d'Orvanne Notes", 'Réunion'];

const dashboard = (page) => page.locator('main.dashboard-view');
const dashboardCard = (page, title) => page.locator('.dashboard-card', { has: page.locator('h2', { hasText: title }) });
const texts = (locator) => locator.evaluateAll((els) => els.map((el) => el.textContent));
const tileValues = (page) => texts(page.locator('.dashboard-tiles .stat-tile-value'));

/** Leaves the home view and comes back, so that it renders at the page clock's current time. */
async function showHomeAgain(page) {
  await selectView(page, 'Notes');
  await dashboard(page).waitFor({ state: 'detached' });
  await selectView(page, 'Accueil');
  await dashboard(page).waitFor();
}

/** Gives a card its due date (or marks it done) through the card editor. */
async function editCard(page, title, { due, done = false }) {
  await card(page, title).locator('.kanban-card-title').click();
  const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
  if (due) await editor.getByLabel('Échéance').fill(due);
  if (done) await editor.getByRole('checkbox', { name: 'Terminé' }).check();
  await editor.getByRole('button', { name: 'Fermer' }).click();
  await editor.waitFor({ state: 'detached' });
}

describe('the home dashboard', { concurrency: true }, () => {
  // The page clock belongs to the browser context: each test gets a browser of its own.
  const browsers = [];
  async function browserAt(time) {
    const browser = await launchBrowser();
    browsers.push(browser);
    await browser.context.clock.install({ time });
    return browser;
  }
  after(() => Promise.all(browsers.map((browser) => browser.close())));

  it('greets by the hour of the page clock with the display name', async () => {
    const browser = await browserAt(new Date(2026, 5, 10, 5, 59));
    const app = await browser.openApp({ init: [DISPLAY_NAME] });
    const { page } = app;
    const heading = dashboard(page).getByRole('heading', { level: 1 });
    assert.equal(await heading.innerText(), 'Bonne nuit, Camille');
    for (const [hour, greeting] of [
      [6, 'Bonjour'],
      [12, 'Bon après-midi'],
      [19, 'Bonsoir'],
    ]) {
      await page.clock.setSystemTime(new Date(2026, 5, 10, hour, 0));
      await showHomeAgain(page);
      assert.equal(await heading.innerText(), `${greeting}, Camille`);
    }
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('shows its empty texts, then the figures of dated cards, and leads to the board and to a new note', async () => {
    const browser = await browserAt(new Date(2026, 5, 10, 9, 0));
    const app = await browser.openApp({ init: [DISPLAY_NAME] });
    const { page } = app;
    await sidebarNote(page, SEEDED_NOTES[0]).waitFor();
    assert.deepEqual(await tileValues(page), ['3', '0', '0/0', '0', '0']);
    assert.deepEqual(await texts(dashboardCard(page, 'Prochaines échéances').locator('.dashboard-empty')), [
      'Aucune carte datée à venir. Ajoutez des dates à vos cartes Kanban.',
    ]);
    assert.deepEqual(await texts(dashboardCard(page, 'Répartition des cartes').locator('.dashboard-empty')), ["Aucune carte pour l'instant."]);
    assert.deepEqual(await texts(page.locator('.dashboard-recent .recent-title')), SEEDED_NOTES);
    // 10 June 2026 is a Wednesday: the chart runs from Thursday to Wednesday.
    assert.deepEqual(await texts(page.locator('.barchart-label')), ['J', 'V', 'S', 'D', 'L', 'M', 'M']);
    assert.deepEqual(await texts(page.locator('.barchart-val')), ['0', '0', '0', '0', '0', '0', '3']);

    await sidebarFolder(page, 'Modèles').click();
    for (const title of SEEDED_NOTES) await rowMenu(sidebarNote(page, title), 'Archiver');
    await page.locator('.dashboard-empty', { hasText: 'Aucune note. Créez-en une pour démarrer.' }).waitFor();
    assert.deepEqual(await tileValues(page), ['0', '0', '0/0', '0', '0']);
    assert.deepEqual(await texts(page.locator('.barchart-val')), ['0', '0', '0', '0', '0', '0', '0']);

    await openKanban(page);
    await createBoard(page, 'Projet');
    await addCards(page, 'À faire', ['Maquettes', 'Revue', 'Lancement', 'Cahier', 'Idées']);
    await editCard(page, 'Maquettes', { due: '2026-06-09' });
    await editCard(page, 'Revue', { due: '2026-06-11' });
    await editCard(page, 'Lancement', { due: '2026-06-20' });
    await editCard(page, 'Cahier', { due: '2026-06-01', done: true });
    await selectView(page, 'Accueil');
    await dashboard(page).waitFor();

    assert.deepEqual(await tileValues(page), ['0', '1', '1/5', '1', '1']);
    assert.match(await page.locator('.stat-tile', { hasText: 'En retard' }).getAttribute('class'), /tone-danger/);
    assert.match(await page.locator('.stat-tile', { hasText: 'Échéance proche' }).getAttribute('class'), /tone-warn pulse/);
    const due = page.locator('.dashboard-due .due-item');
    assert.deepEqual(await texts(due.locator('.due-title')), ['Maquettes', 'Revue', 'Lancement']);
    assert.deepEqual(await texts(due.locator('.due-date')), ['9 juin', '11 juin', '20 juin']);
    assert.deepEqual(await due.evaluateAll((items) => items.map((item) => item.classList.contains('overdue'))), [true, false, false]);
    assert.deepEqual(await texts(page.locator('.stacked-legend-item')), [' Terminées 1', ' En cours 2', ' Bientôt 1', ' En retard 1']);

    await due.first().click();
    await page.locator('.kanban-view').waitFor();
    await selectView(page, 'Accueil');
    await dashboard(page).getByRole('button', { name: 'Nouvelle note' }).click();
    await page.getByRole('textbox', { name: 'Titre de la note' }).waitFor();
    assert.equal((await readTabs(page)).filter((tab) => tab.active).length, 1);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
