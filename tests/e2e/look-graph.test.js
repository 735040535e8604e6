import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { selectView, sidebarNote } from './support/frame.js';
import { addCards, card, createBoard, openKanban } from './support/kanban.js';
import { tokenColour } from './support/look.js';
import { importNotes } from './support/notes.js';

const NOTES = {
  'Projet.md': 'Voir [[Plan]] et [[Budget]].\n',
  'Plan.md': 'Retour au [[projet]].\n',
  'Budget.md': 'Les chiffres.\n',
};

const node = (page, title) => page.locator('.graph-nodes .node', { has: page.locator('text', { hasText: new RegExp(`^${title}$`) }) });

async function editDue(page, title, due) {
  await card(page, title).locator('.kanban-card-title').click();
  const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
  await editor.getByLabel('Échéance').fill(due);
  await editor.getByRole('button', { name: 'Fermer' }).click();
  await editor.waitFor({ state: 'detached' });
}

describe('the look of the dashboard and the note graph', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('lays the dashboard cards in columns of at least 300px and draws an overdue date in the danger colour', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await openKanban(page);
    await createBoard(page, 'Projet');
    await addCards(page, 'À faire', ['Passée', 'Future']);
    await editDue(page, 'Passée', '2020-01-06');
    await editDue(page, 'Future', '2099-01-06');
    await selectView(page, 'Accueil');
    await page.locator('.dashboard-due .due-item').nth(1).waitFor();

    const columns = await page.locator('.dashboard-grid').evaluate((grid) => getComputedStyle(grid).gridTemplateColumns.split(' ').map(parseFloat));
    assert.ok(columns.length >= 2, `columns: ${columns}`);
    for (const width of columns) assert.ok(width >= 300, `columns: ${columns}`);

    const [danger, accent] = [await tokenColour(page, '--danger'), await tokenColour(page, '--accent')];
    const dates = await page.locator('.due-item').evaluateAll((items) =>
      items.map((item) => {
        const style = getComputedStyle(item.querySelector('.due-date'));
        return { title: item.querySelector('.due-title').textContent, color: style.color, weight: style.fontWeight };
      }),
    );
    assert.deepEqual(dates, [
      { title: 'Passée', color: danger, weight: '650' },
      { title: 'Future', color: accent, weight: '400' },
    ]);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('pops each node’s circle in from nothing once, as the node appears', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(page, { ...NOTES, 'Seule.md': 'Sans lien.\n' });
    // The page's animations held where they are, so that an entrance can be read at its start.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Animation.enable');
    const hold = (held) => cdp.send('Animation.setPlaybackRate', { playbackRate: held ? 0 : 1 });
    /** Per title, the radius and stroke drawn, and whether they are the circle's own. */
    const drawn = () =>
      page.locator('.graph-nodes .node circle').evaluateAll((circles) =>
        Object.fromEntries(
          circles.map((circle) => {
            const { r, strokeWidth } = getComputedStyle(circle);
            const full = `${circle.getAttribute('r')}px 1.5px`;
            return [circle.parentNode.querySelector('text').textContent, `${r} ${strokeWidth}` === full ? 'full' : `${r} ${strokeWidth}`];
          }),
        ),
      );
    const settle = () =>
      page.evaluate(() =>
        Promise.all(
          document
            .getAnimations()
            .filter((animation) => animation.effect?.target?.closest?.('.graph-nodes'))
            .map((animation) => animation.finished.catch(() => {})),
        ),
      );
    const titles = ['Bienvenue dans Orvanne Notes', 'Budget', "Guide d'Orvanne Notes", 'Plan', 'Projet', 'Réunion', 'Seule'];

    await hold(true);
    await selectView(page, 'Vue graphe');
    await node(page, 'Seule').waitFor();
    assert.deepEqual(await drawn(), Object.fromEntries(titles.map((title) => [title, '0px 0px'])));
    await hold(false);
    await settle();
    assert.deepEqual(await drawn(), Object.fromEntries(titles.map((title) => [title, 'full'])));

    // Nodes shown again (the isolated ones) enter again from nothing; the others stay drawn in full.
    const isolated = ['Réunion', 'Seule'];
    await page.getByLabel('Notes isolées').uncheck();
    await node(page, 'Seule').waitFor({ state: 'detached' });
    await hold(true);
    await page.getByLabel('Notes isolées').check();
    await node(page, 'Seule').waitFor();
    assert.deepEqual(await drawn(), Object.fromEntries(titles.map((title) => [title, isolated.includes(title) ? '0px 0px' : 'full'])));
    await hold(false);
    await settle();
    assert.deepEqual(await drawn(), Object.fromEntries(titles.map((title) => [title, 'full'])));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('draws the nodes at full size at once under reduced motion', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(page, NOTES);
    await selectView(page, 'Vue graphe');
    await node(page, 'Budget').waitFor();
    const drawn = await page.evaluate(() => ({
      entrances: document.getAnimations().filter((animation) => animation.effect?.target?.closest?.('.graph-nodes')).length,
      circles: [...document.querySelectorAll('.graph-nodes .node circle')].map((circle) => {
        const { r, strokeWidth } = getComputedStyle(circle);
        return `${r} ${strokeWidth}` === `${circle.getAttribute('r')}px 1.5px`;
      }),
    }));
    assert.equal(drawn.entrances, 0);
    assert.ok(drawn.circles.length >= 3 && drawn.circles.every(Boolean), JSON.stringify(drawn));
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('fades the graph labels with the zoom, except the hovered node’s label', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await sidebarNote(page, 'Bienvenue dans Orvanne Notes').waitFor();
    await importNotes(page, NOTES);
    await selectView(page, 'Vue graphe');
    const zoom = page.locator('.graph-svg > g');
    // The automatic fit changes the zoom away from the first centred scale of 1.
    await page.waitForFunction(() => !document.querySelector('.graph-svg > g')?.getAttribute('transform')?.endsWith('scale(1)'));
    const label = (title) =>
      node(page, title)
        .locator('text')
        .evaluate(async (text) => {
          // Read once the fades have ended.
          await Promise.all(text.getAnimations().map((animation) => animation.finished));
          return { opacity: getComputedStyle(text).opacity, shown: getComputedStyle(text).display !== 'none' };
        });

    const zoomOut = page.getByRole('button', { name: 'Dézoomer' });
    for (const presses of [0, 2, 6]) {
      for (let i = 0; i < presses; i += 1) await zoomOut.click();
      const circle = node(page, 'Projet').locator('circle');
      await circle.click({ trial: true });
      await circle.hover();
      await page.locator('.graph-nodes .node.hovered').waitFor();
      const written = await zoom.evaluate((group) => group.style.getPropertyValue('--graph-label-opacity'));
      const expected = String(Number(written));
      const budget = await label('Budget');
      assert.equal(budget.shown ? budget.opacity : '0', expected, `after ${presses} presses (written ${written})`);
      assert.deepEqual(await label('Projet'), { opacity: '1', shown: true }, `hovered, after ${presses} presses`);
      await page.mouse.move(1, 1);
      await page.locator('.graph-nodes .node.hovered').waitFor({ state: 'detached' });
    }

    // Unwritten, the opacity falls back to fully shown.
    await zoom.evaluate((group) => {
      group.style.removeProperty('--graph-label-opacity');
      group.classList.remove('graph-labels-hidden');
    });
    assert.deepEqual(await label('Budget'), { opacity: '1', shown: true });
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
