import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { readTabs, selectView, sidebarNote } from './support/frame.js';
import { importNotes } from './support/notes.js';
import { rowMenu } from './support/sidebar.js';

// With the seeded notes: the welcome note and the guide link to each other, "Réunion" links nowhere.
const NOTES = {
  'Projet.md': 'Voir [[Plan]] et [[Budget]].\n',
  'Plan.md': 'Retour au [[projet]].\n',
  'Budget.md': 'Les chiffres.\n',
  'Seule.md': 'Sans lien.\n',
};

const graphPage = (page) => page.getByRole('main', { name: 'Graphe des connexions' });
const node = (page, title) => page.locator('.graph-nodes .node', { has: page.locator('text', { hasText: new RegExp(`^${title}$`) }) });
const stats = (page) => page.locator('.graph-stats').innerText();
const classes = (page, titles) => Promise.all(titles.map((title) => node(page, title).getAttribute('class')));

/** The centre of a node's circle on the screen, once the layout has stopped moving it. */
async function restingCentre(page, title) {
  const circle = node(page, title).locator('circle');
  await circle.click({ trial: true });
  const box = await circle.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

async function circleCentre(page, title) {
  const box = await node(page, title).locator('circle').boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

describe('the note graph', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  async function graphApp() {
    const app = await browser.openApp();
    await sidebarNote(app.page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(app.page, NOTES);
    await selectView(app.page, 'Vue graphe');
    await graphPage(app.page).waitFor();
    return app;
  }

  it('shows linked and isolated notes, hides the isolated ones with the switch, and marks what the filter finds', async () => {
    const app = await graphApp();
    const { page } = app;
    assert.equal(await stats(page), '7 notes · 5 liens');
    assert.equal(await node(page, 'Seule').count(), 1);

    await page.getByLabel('Notes isolées').uncheck();
    await page.locator('.graph-stats', { hasText: '5 notes · 5 liens' }).waitFor();
    assert.equal(await node(page, 'Seule').count(), 0);
    assert.equal(await node(page, 'Réunion').count(), 0);

    await page.getByRole('searchbox', { name: 'Filtrer les notes du graphe' }).fill(' PRO');
    assert.deepEqual(await classes(page, ['Projet', 'Plan', 'Budget']), ['node matched', 'node dimmed', 'node dimmed']);
    assert.deepEqual(await page.locator('.graph-edges path').evaluateAll((paths) => paths.map((p) => p.getAttribute('class'))), [
      'edge dimmed',
    ]);

    await page.getByRole('searchbox', { name: 'Filtrer les notes du graphe' }).fill('');
    const projet = await restingCentre(page, 'Projet');
    await page.mouse.move(projet.x, projet.y);
    await page.locator('.graph-edges path.highlighted').waitFor();
    const segments = await page.locator('.graph-edges path').evaluateAll((paths) =>
      paths.map((p) => [p.getAttribute('class'), p.getAttribute('d').match(/M/g).length]),
    );
    assert.deepEqual(segments, [
      ['edge dimmed', 2],
      ['edge highlighted', 3],
    ]);
    assert.deepEqual(await classes(page, ['Projet', 'Plan', 'Budget']), ['node hovered', 'node', 'node']);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('keeps a note whose only link goes to an archived note, and shows the empty text and the zoom buttons when nothing is left', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await selectView(page, 'Vue graphe');
    await page.getByLabel('Notes isolées').uncheck();
    assert.equal(await stats(page), '2 notes · 2 liens');
    await rowMenu(sidebarNote(page, 'Bienvenue dans Orvanne Notes'), 'Archiver');
    await page.locator('.graph-stats', { hasText: '1 notes · 0 liens' }).waitFor();
    assert.equal(await node(page, "Guide d'Orvanne Notes").count(), 1);
    await rowMenu(sidebarNote(page, "Guide d'Orvanne Notes"), 'Archiver');
    await page.locator('.graph-empty').waitFor();
    assert.equal(
      await page.locator('.graph-empty').innerText(),
      'Aucune note à afficher. Reliez vos notes avec la syntaxe [[Titre]] pour voir apparaître le graphe.',
    );
    assert.equal(await stats(page), '0 notes · 0 liens');
    const zoom = page.getByRole('group', { name: 'Zoom' });
    assert.deepEqual(await zoom.getByRole('button').evaluateAll((buttons) => buttons.map((b) => b.getAttribute('aria-label'))), [
      'Zoomer',
      'Dézoomer',
      'Recadrer',
    ]);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('drags a node that moved 4 px and opens the note of one that moved 3 px', async () => {
    const app = await graphApp();
    const { page } = app;
    const from = await restingCentre(page, 'Budget');
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 4, from.y);
    const to = { x: from.x + 80, y: from.y + 50 };
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.waitForFunction(
      ({ x, y }) => {
        const circle = [...document.querySelectorAll('.graph-nodes .node')].find((g) => g.textContent === 'Budget').querySelector('circle');
        const box = circle.getBoundingClientRect();
        return Math.hypot(box.x + box.width / 2 - x, box.y + box.height / 2 - y) < 1.5;
      },
      to,
    );
    await page.mouse.up();
    assert.equal(await graphPage(page).count(), 1);
    const released = await circleCentre(page, 'Budget');
    assert.ok(Math.hypot(released.x - from.x, released.y - from.y) > 40, 'the node stays near where it was dropped');

    const plan = await restingCentre(page, 'Plan');
    await page.mouse.move(plan.x, plan.y);
    await page.mouse.down();
    await page.mouse.move(plan.x + 3, plan.y);
    await page.mouse.up();
    await page.getByRole('textbox', { name: 'Titre de la note' }).waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Titre de la note' }).inputValue(), 'Plan');
    assert.equal((await readTabs(page)).find((tab) => tab.active).title, 'Plan');
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('ends a pan when the button is released outside the window', async () => {
    const app = await graphApp();
    const { page } = app;
    const zoom = page.locator('.graph-svg > g');
    await restingCentre(page, 'Projet');
    const svg = await page.locator('.graph-svg').boundingBox();
    const start = { x: svg.x + 10, y: svg.y + 10 };
    const before = await zoom.getAttribute('transform');
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    await page.mouse.move(start.x + 30, start.y + 20);
    const panned = await zoom.getAttribute('transform');
    assert.notEqual(panned, before);
    await page.mouse.move(-50, -50);
    await page.mouse.up();
    await page.mouse.move(start.x + 200, start.y + 200);
    const after = await zoom.getAttribute('transform');
    await page.mouse.move(start.x + 250, start.y + 150);
    assert.equal(await zoom.getAttribute('transform'), after);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
