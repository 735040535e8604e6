import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { launchBrowser } from './support/browser.js';
import { addCards, card, column, createBoard, foreignBoardScript, openKanban, rawArray, rawMap, readBoard } from './support/kanban.js';

const MARKUP = '"><img src=x onerror="window.__injected=1">';

/** A board as a faulty or hostile device could leave it. */
function hostileBoard(boards) {
  const good = rawMap({ id: 'card-ok', title: 'Lisible', content: 'du texte', done: true, labels: [{ color: 'vert', text: 'ok' }], start: '', due: '', noteId: '', createdAt: 1 });
  const twice = () => rawMap({ id: 'card-twice', title: 'Déplacée deux fois', content: '', done: false, labels: [], start: '', due: '', noteId: '', createdAt: 2 });
  const odd = rawMap({
    id: 'card-odd', title: 42, content: { text: 'objet' }, done: 'true', due: 20300101, start: ['x'], noteId: { id: 'n' },
    labels: [{ color: MARKUP, text: 'piégée' }, { color: 'rouge', text: 7 }, 'bleu', null, { color: 'url(javascript:alert(1))', text: 'lien' }],
  });
  const painted = rawMap({ id: 'col-a', title: 'Peinte', color: `red;background:url(http://127.0.0.1:9/x)${MARKUP}`, cards: rawArray([good, twice(), odd, 'pas une carte']) });
  const titled = rawMap({ id: 'col-b', title: { html: MARKUP }, color: 'bleu', cards: rawArray([twice()]) });
  const broken = rawMap({ id: 'col-c', title: 'Sans cartes', cards: 'rien' });
  boards.set('board-hostile', rawMap({ id: 'board-hostile', name: 'Venu d’ailleurs', createdAt: 'hier', columns: rawArray([painted, titled, broken, 12]) }));
  boards.set('board-junk', 'pas un tableau');
}

describe('boards from other devices and the board choice', { concurrency: true }, () => {
  let browser;
  before(async () => {
    browser = await launchBrowser();
  });
  after(() => browser?.close());

  it('shows a board of wrong types and hostile colours safely, each card once', async () => {
    const app = await browser.openApp({ init: [foreignBoardScript(hostileBoard)] });
    const { page } = app;
    await openKanban(page);
    await page.getByRole('tab', { name: 'Venu d’ailleurs', selected: true }).waitFor();
    assert.equal(await page.getByRole('tab').count(), 1, 'an entry that is no board gets no tab');
    assert.deepEqual(await readBoard(page), [
      { title: 'Peinte', cards: ['Lisible', 'Déplacée deux fois', ''] },
      { title: '', cards: [] },
      { title: 'Sans cartes', cards: [] },
    ]);
    const view = page.locator('.kanban-view');
    assert.equal(await view.locator('img').count(), 0);
    assert.equal(await page.evaluate(() => window.__injected), undefined);
    const styles = await view.locator('[style]').evaluateAll((nodes) => nodes.map((node) => node.getAttribute('style')));
    for (const style of styles) assert.doesNotMatch(style, /url\(|img|red;/, style);
    assert.equal(await column(page, 'Peinte').locator('.kanban-col-dot').getAttribute('data-empty'), 'true');

    const odd = page.locator('.kanban-card').nth(2);
    assert.equal(await odd.getAttribute('class'), 'kanban-card', 'a done flag that is not true leaves the card open');
    assert.deepEqual(await odd.locator('.kanban-label').allTextContents(), ['piégée', 'lien']);
    assert.equal(await odd.locator('.kanban-card-meta').count(), 0);
    assert.equal(await card(page, 'Lisible').locator('.kanban-card-snippet').textContent(), 'du texte');

    // The board's cards can still be worked on.
    await card(page, 'Lisible').getByRole('button', { name: 'Marquer à faire' }).click();
    await card(page, 'Lisible').getByRole('button', { name: 'Marquer terminé' }).waitFor();
    await odd.click();
    const editor = page.getByRole('dialog', { name: 'Modifier la carte' });
    await editor.getByPlaceholder('Titre', { exact: true }).fill('Réparée');
    await editor.getByRole('button', { name: 'Fermer' }).click();
    await card(page, 'Réparée').waitFor();
    await page.getByRole('button', { name: 'Indicateurs' }).waitFor();
    assert.equal(await page.locator('.kanban-kpi .stat-tile').count(), 5);
    assert.deepEqual(app.errors, []);
    await app.close();
  });

  it('puts drag data of its own type on card and column drags', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Données');
    await addCards(page, 'À faire', ['Carte']);
    const typesOf = (locator) =>
      locator.evaluate((node) => {
        const data = new DataTransfer();
        node.dispatchEvent(new DragEvent('dragstart', { dataTransfer: data, bubbles: true, cancelable: true }));
        node.dispatchEvent(new DragEvent('dragend', { dataTransfer: data, bubbles: true }));
        return [...data.types];
      });
    assert.deepEqual(await typesOf(card(page, 'Carte')), ['application/x-orvanne-card']);
    assert.deepEqual(await typesOf(column(page, 'À faire').getByRole('button', { name: 'Réordonner la colonne' })), ['application/x-orvanne-column']);
    assert.deepEqual(await typesOf(column(page, 'À faire').locator('.kanban-col-grip')), ['application/x-orvanne-column']);
    await app.close();
  });

  it('shows the oldest board when the last one shown no longer exists, and remembers it', async () => {
    const app = await browser.openApp();
    const { page } = app;
    await openKanban(page);
    await createBoard(page, 'Ancien');
    const oldest = await page.evaluate(() => localStorage.getItem('orvanne.lastBoard'));
    await createBoard(page, 'Récent');
    const recent = await page.evaluate(() => localStorage.getItem('orvanne.lastBoard'));
    assert.notEqual(recent, oldest);

    await app.reload();
    await page.getByRole('tab', { name: 'Récent', selected: true }).waitFor();
    await page.evaluate(() => localStorage.setItem('orvanne.lastBoard', 'effacé-ailleurs'));
    await app.reload();
    await page.getByRole('tab', { name: 'Ancien', selected: true }).waitFor();
    await page.waitForFunction((id) => localStorage.getItem('orvanne.lastBoard') === id, oldest);

    await page.getByRole('tab', { name: 'Récent' }).click();
    await page.getByRole('tab', { name: 'Récent', selected: true }).waitFor();
    assert.equal(await page.evaluate(() => localStorage.getItem('orvanne.lastBoard')), recent);
    assert.deepEqual(app.errors, []);
    await app.close();
  });
});
